"""The extension zolmet._zolmet is built by the project's own CMake build
(the top of this checkout, with -DZOLMET_PYTHON=ON), for the Python that
runs this build, and copied into the package."""
import os
import shutil
import subprocess
import sys
from pathlib import Path

from setuptools import Extension, setup
from setuptools.command.build_ext import build_ext

TOP = Path(__file__).resolve().parent.parent


class cmake_build_ext(build_ext):
    def build_extension(self, ext):
        if not (TOP / "CMakeLists.txt").is_file():
            raise RuntimeError(f"the package is built from its checkout: {TOP} holds no CMakeLists.txt")
        build = Path(self.build_temp).resolve() / "cmake"
        subprocess.run(["cmake", "-S", str(TOP), "-B", str(build), "-DZOLMET_PYTHON=ON", "-DZOLMET_TESTS=OFF",
                        f"-DPython_EXECUTABLE={sys.executable}"], check=True)
        # CMAKE_BUILD_PARALLEL_LEVEL, when set, says how many jobs.
        jobs = [] if "CMAKE_BUILD_PARALLEL_LEVEL" in os.environ else ["--parallel", str(os.cpu_count() or 1)]
        subprocess.run(["cmake", "--build", str(build), "--target", "zolmet_python", *jobs], check=True)
        built = build / "python" / "zolmet" / Path(self.get_ext_filename(ext.name)).name
        if not built.is_file():
            raise RuntimeError(f"the build made no {built.name} (is pybind11-dev installed?)")
        target = Path(self.get_ext_fullpath(ext.name))
        target.parent.mkdir(parents=True, exist_ok=True)
        shutil.copyfile(built, target)


setup(packages=["zolmet"], ext_modules=[Extension("zolmet._zolmet", sources=[])],
      cmdclass={"build_ext": cmake_build_ext})
