#!/bin/sh
# Runs Windows programs under wine, headless, for the tests of a Windows
# build; everything wine keeps lives in DIR (the build folder's wine/):
#   wine-run.sh DIR start             make the prefix if missing (null
#                                     graphics driver) and start the wine
#                                     server persistently
#   wine-run.sh DIR stop              stop the wine server
#   wine-run.sh DIR PROGRAM ARGS...   run PROGRAM; its output is passed on
#                                     only once it has ended, so that no
#                                     process wine leaves running holds the
#                                     caller's pipes
set -eu
dir=$1
shift
if ! command -v wine >/dev/null || ! command -v wineserver >/dev/null; then
    echo "wine is not installed" >&2
    [ "${CI:-}" = true ] && exit 1
    exit 77
fi
unset DISPLAY WAYLAND_DISPLAY
export WINEPREFIX="$dir/prefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
export XDG_CONFIG_HOME="$dir/xdg/config" XDG_DATA_HOME="$dir/xdg/data"
export XDG_CACHE_HOME="$dir/xdg/cache" TMPDIR="$dir/tmp"
mkdir -p "$XDG_CONFIG_HOME" "$XDG_DATA_HOME" "$XDG_CACHE_HOME" "$TMPDIR"

case "$1" in
start)
    if [ ! -f "$WINEPREFIX/.zolmet-ready" ]; then
        rm -rf "$WINEPREFIX"
        wineboot -i </dev/null >"$dir/wineboot.log" 2>&1
        wine reg add 'HKCU\Software\Wine\Drivers' /v Graphics /d null /f \
            </dev/null >>"$dir/wineboot.log" 2>&1
        wineserver -w
        touch "$WINEPREFIX/.zolmet-ready"
    fi
    # A server already running for the prefix stays, and serves as well.
    wineserver -p </dev/null >/dev/null 2>&1 || true
    ;;
stop)
    wineserver -k </dev/null >/dev/null 2>&1 || true
    ;;
*)
    out=$(mktemp "$TMPDIR/out.XXXXXX")
    err=$(mktemp "$TMPDIR/err.XXXXXX")
    status=0
    wine "$@" </dev/null >"$out" 2>"$err" || status=$?
    cat "$out"
    cat "$err" >&2
    rm -f "$out" "$err"
    exit $status
    ;;
esac
