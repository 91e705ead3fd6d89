#!/usr/bin/env python3
"""Runs one suite of the Python package's tests (api: the package against
the tool; notebook: the example notebook executed) with pytest, the built
package first on the path. Exit 77 (skipped) outside CI when a Python
package the suite needs is missing; pytest's "no tests ran" fails."""
import importlib.util
import os
import sys

NEEDS = {"api": ["pytest", "numpy"], "notebook": ["pytest", "numpy", "nbclient", "nbformat", "ipykernel"]}
FILES = {"api": ["test_api.py"], "notebook": ["test_notebook.py"]}


def main():
    suite, package_dir, cli = sys.argv[1:4]
    missing = [name for name in NEEDS[suite] if importlib.util.find_spec(name) is None]
    if missing:
        print(f"{sys.executable} lacks {', '.join(missing)} (Debian: python3-pytest python3-numpy "
              "python3-nbclient python3-nbformat python3-ipykernel)")
        return 1 if os.environ.get("CI") == "true" else 77
    # The kernel of the notebook inherits the path, and finds the package too.
    os.environ["PYTHONPATH"] = os.pathsep.join(filter(None, [package_dir, os.environ.get("PYTHONPATH")]))
    os.environ["ZOLMET_CLI"] = cli
    sys.path.insert(0, package_dir)
    import pytest

    here = os.path.dirname(os.path.abspath(__file__))
    # A temporary folder of the suite's own in the build: suites and other
    # pytest runs at the same time do not share one.
    basetemp = os.path.join(os.path.dirname(os.path.abspath(package_dir)), "pytest-" + suite)
    status = pytest.main(["-q", "-p", "no:cacheprovider", "--rootdir", here, "--basetemp", basetemp]
                         + [os.path.join(here, f) for f in FILES[suite]])
    if status == pytest.ExitCode.NO_TESTS_COLLECTED:
        print("pytest collected no tests")
        return 1
    return int(status)


if __name__ == "__main__":
    sys.exit(main())
