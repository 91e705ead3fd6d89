#!/bin/sh
# The installable build, in a scratch folder of its own:
#   install_test.sh tree     BUILD SOURCE SCRATCH   cmake --install, its files,
#                                                   and the installed tool
#   install_test.sh consumer BUILD SOURCE SCRATCH   a host built against the
#                                                   installed tree with
#                                                   find_package and pkg-config
#   install_test.sh deb      BUILD SOURCE SCRATCH   cpack -G DEB, dpkg -x into a
#                                                   scratch root, the tool there
# Exits 77 when a tool it needs is missing, outside CI.
set -eu
mode=$1 build=$2 source=$3 scratch=$4
rm -rf "$scratch"
mkdir -p "$scratch"
example="$source/examples/divider.cir"
expected="$source/tests/golden/divider.dc.out"

fail() {
    echo "FAILED: $*" >&2
    exit 1
}

need() {
    command -v "$1" >/dev/null && return 0
    echo "$1 is not installed" >&2
    [ "${CI:-}" = true ] && exit 1
    exit 77
}

# The tool of a tree writes the golden report of the bundled example.
tool_runs() {
    "$1/bin/zolmet" dc "$example" - >"$scratch/report" 2>"$scratch/boxes" || fail "$1/bin/zolmet dc"
    cmp "$scratch/report" "$expected" || fail "the report of $1/bin/zolmet"
}

tree_install() {
    cmake --install "$build" --prefix "$scratch/prefix" >"$scratch/install.log" || fail "cmake --install"
}

case "$mode" in
tree)
    need readelf
    need man
    tree_install
    p="$scratch/prefix"
    for f in bin/zolmet lib/libzolmet30.so lib/libzolmet30.so.3 lib/libzolmet_platform.so.3 \
             include/zolmet/ZOLMET30.h include/zolmet/platform/window_messages.h \
             lib/cmake/zolmet/zolmetConfig.cmake lib/cmake/zolmet/zolmetConfigVersion.cmake \
             lib/cmake/zolmet/zolmetTargets.cmake lib/pkgconfig/zolmet30.pc \
             share/man/man1/zolmet.1 share/zolmet/results.schema.json share/zolmet/equivalents.schema.json share/doc/zolmet/copyright; do
        [ -e "$p/$f" ] || fail "not installed: $f"
    done
    readelf -d "$p/lib/libzolmet30.so" | grep -q 'SONAME.*\[libzolmet30\.so\.3\]' ||
        fail "libzolmet30.so has no SONAME libzolmet30.so.3"
    [ "$(readlink "$p/lib/libzolmet30.so.3")" = libzolmet30.so.3.0 ] ||
        fail "libzolmet30.so.3 is not a link to libzolmet30.so.3.0"
    man -l "$p/share/man/man1/zolmet.1" 2>/dev/null | grep -q 'zolmet - linear circuit analyser' ||
        fail "man -l zolmet.1"
    tool_runs "$p"
    ;;
consumer)
    need pkg-config
    need c++
    tree_install
    p="$scratch/prefix"
    cmake -S "$source/tests/install/consumer" -B "$scratch/by-cmake" \
        -DCMAKE_PREFIX_PATH="$p" >"$scratch/cmake.log" || fail "find_package(zolmet)"
    cmake --build "$scratch/by-cmake" >>"$scratch/cmake.log" || fail "consumer build (CMake)"
    [ "$("$scratch/by-cmake/consumer" "$example" "$scratch/cmake.out" 2>/dev/null)" = "*** TERMINALS" ] ||
        fail "consumer built with find_package"
    cmp "$scratch/cmake.out" "$expected" || fail "the consumer's report (CMake)"
    flags=$(PKG_CONFIG_PATH="$p/lib/pkgconfig" pkg-config --cflags --libs zolmet30) ||
        fail "pkg-config zolmet30"
    # pkg-config writes its flags for a shell (a blank in a path as "\ "):
    # the shell reads them, as a Makefile's would.
    eval "set -- $flags"
    c++ -std=c++17 -o "$scratch/by-pkg-config" "$source/tests/install/consumer/consumer.cpp" \
        "$@" -Wl,-rpath,"$p/lib" || fail "consumer build (pkg-config)"
    [ "$("$scratch/by-pkg-config" "$example" "$scratch/pc.out" 2>/dev/null)" = "*** TERMINALS" ] ||
        fail "consumer built with pkg-config"
    cmp "$scratch/pc.out" "$expected" || fail "the consumer's report (pkg-config)"
    ;;
deb)
    need cpack
    need dpkg-deb
    (cd "$scratch" && cpack -G DEB --config "$build/CPackConfig.cmake" >cpack.log) || fail "cpack -G DEB"
    deb=$(ls "$scratch"/zolmet_*.deb)
    dpkg-deb -f "$deb" Package Version | tr '\n' ' ' | grep -q 'Package: zolmet Version: 3.0' ||
        fail "package fields: $(dpkg-deb -f "$deb" Package Version)"
    dpkg -x "$deb" "$scratch/root"
    for f in usr/lib/libzolmet30.so.3 usr/include/zolmet/ZOLMET30.h usr/lib/pkgconfig/zolmet30.pc \
             usr/lib/cmake/zolmet/zolmetConfig.cmake usr/share/man/man1/zolmet.1 usr/share/doc/zolmet/copyright; do
        [ -e "$scratch/root/$f" ] || fail "not in the package: $f"
    done
    tool_runs "$scratch/root/usr"
    ;;
*)
    fail "usage: install_test.sh tree|consumer|deb BUILD SOURCE SCRATCH"
    ;;
esac
