"""`pip install --no-build-isolation --no-index .` from the source tree, as the README has it: into
a fresh virtual environment of interpreters that are not Debian's (a pyenv or other source-built
CPython with its own headers, where the machine has one), and into Debian's own
virtual environments, with and without the system's packages; `pip wheel` makes a wheel that
installs into another environment. And the type stubs match the package (mypy's stubtest).

Each build is the project's CMake build for the interpreter that runs pip, in a folder of the
test's own, so these tests take a minute or two."""

import json
import os
import pathlib
import subprocess
import sys
import zipfile

import pytest

from conftest import SOURCE_DIR

DEBIAN_PYTHON = "/usr/bin/python3"

PROBE = """
import json, os, sys, sysconfig
include = sysconfig.get_paths()["include"]
try:
    import ensurepip, venv
    can_venv = True
except ImportError:
    can_venv = False
print(json.dumps({
    "executable": os.path.realpath(sys.executable),
    "base_prefix": sys.base_prefix,
    "in_venv": sys.prefix != sys.base_prefix,
    "version": list(sys.version_info[:2]),
    "include": include,
    "headers": os.path.exists(os.path.join(include, "Python.h")),
    "can_venv": can_venv,
}))
"""

CHECK = """
import json, os, sys
import kestrin
cut = kestrin.minimum_cut([(0, 1), (1, 2), (2, 0), (2, 3)], [2, 2, 2, 1])
folder = os.path.dirname(kestrin.__file__)
try:
    import numpy
    has_numpy = True
except ImportError:
    has_numpy = False
try:
    import networkx
    drop_in = kestrin.networkx.stoer_wagner(networkx.cycle_graph(4))[0]
except ImportError:
    drop_in = None
print(json.dumps({
    "file": kestrin.__file__,
    "prefix": sys.prefix,
    "version": kestrin.__version__,
    "plugins": kestrin.plugins(),
    "weight": cut.weight,
    "edges_type": type(cut.edges).__name__,
    "typed": os.path.exists(os.path.join(folder, "py.typed")),
    "stub": os.path.exists(os.path.join(folder, "__init__.pyi")),
    "numpy": has_numpy,
    "drop_in": drop_in,
}))
"""


def probe(python):
    result = subprocess.run([python, "-c", PROBE], capture_output=True, text=True, timeout=60)
    return json.loads(result.stdout) if result.returncode == 0 else None


def other_interpreters():
    """The interpreters (python3 on PATH, pyenv's, KESTRIN_TEST_PYTHONS) that are CPython 3.9 or
    later and not Debian's, by their real executable, each once."""
    candidates = [os.path.join(folder, "python3") for folder in os.environ["PATH"].split(":")]
    pyenv = pathlib.Path(os.environ.get("PYENV_ROOT", os.path.expanduser("~/.pyenv")))
    candidates += sorted(str(p) for p in pyenv.glob("versions/*/bin/python3"))
    candidates += os.environ.get("KESTRIN_TEST_PYTHONS", "").split()
    found = {}
    for candidate in candidates:
        if not os.access(candidate, os.X_OK):
            continue
        info = probe(candidate)
        if (info is None or info["in_venv"] or info["base_prefix"] == "/usr"
                or tuple(info["version"]) < (3, 9)):
            continue
        found.setdefault(info["executable"], info)
    if os.environ.get("KESTRIN_TEST_ALL_PYTHONS") or len(found) <= 3:
        return found
    # Each build takes a while: the one a user gets first on PATH, and the oldest and newest
    # of the others (KESTRIN_TEST_ALL_PYTHONS=1 for all of them).
    first = next(iter(found))
    by_version = sorted(found, key=lambda python: found[python]["version"])
    return {python: found[python] for python in dict.fromkeys([first, by_version[0],
                                                               by_version[-1]])}


def clean_environment(**extra):
    """The environment for pip and the installed package: nothing of the build tree's."""
    environment = dict(os.environ)
    for name in ("PYTHONPATH", "KESTRIN_PLUGIN_PATH", "LD_LIBRARY_PATH", "PYTHONHOME"):
        environment.pop(name, None)
    environment.update(
        PIP_NO_CACHE_DIR="1", PIP_DISABLE_PIP_VERSION_CHECK="1", CMAKE_BUILD_PARALLEL_LEVEL="4"
    )
    environment.update(extra)
    return environment


def run(command, cwd, **extra):
    result = subprocess.run(
        [str(part) for part in command], cwd=cwd, env=clean_environment(**extra),
        capture_output=True, text=True, timeout=1200,
    )
    assert result.returncode == 0, f"{command}:\n{result.stdout}\n{result.stderr}"
    return result.stdout


def make_venv(python, folder, system_site=False):
    command = [python, "-m", "venv", folder] + (["--system-site-packages"] if system_site else [])
    run(command, cwd=folder.parent)
    return folder / "bin" / "python"


def installed(python, cwd):
    """What the package says of itself in the environment of python, run from cwd (away from
    the source tree)."""
    return json.loads(run([python, "-c", CHECK], cwd=cwd))


def assert_installed_into(answer, venv):
    assert answer["file"].startswith(str(venv) + "/"), answer["file"]
    assert answer["prefix"] == str(venv)
    package = os.path.dirname(answer["file"])
    assert set(answer["plugins"]) >= {"Minimum Cut"}
    assert all(path.startswith(package + "/") for path in answer["plugins"].values())
    assert answer["weight"] == 1.0
    assert answer["typed"] and answer["stub"]
    # Lists without NumPy, arrays with it.
    assert answer["edges_type"] == ("ndarray" if answer["numpy"] else "list")
    project = (pathlib.Path(SOURCE_DIR) / "CMakeLists.txt").read_text()
    assert f"project(kestrin VERSION {answer['version']}" in project


def built_against(build):
    cache = (build / "CMakeCache.txt").read_text()
    for line in cache.splitlines():
        if line.startswith("_Python3_INCLUDE_DIR:"):
            return line.split("=", 1)[1]
    return None


OTHERS = other_interpreters()


@pytest.mark.parametrize(
    "python",
    sorted(OTHERS) or [pytest.param(None, marks=pytest.mark.skip(
        reason="no CPython 3.9+ other than Debian's on this machine"))],
)
def test_pip_install_into_a_venv_of_another_interpreter(tmp_path, python):
    info = OTHERS[python]
    if not info["headers"] or not info["can_venv"]:
        pytest.skip(f"{python} has no headers of its own or no venv")
    venv_python = make_venv(python, tmp_path / "venv")
    build = tmp_path / "build"
    run([venv_python, "-m", "pip", "install", "--no-build-isolation", "--no-index", SOURCE_DIR],
        cwd=tmp_path, KESTRIN_WHEEL_BUILD_DIR=str(build))
    # The extension is built against this interpreter's own headers.
    assert built_against(build) == info["include"]
    answer = installed(venv_python, tmp_path)
    assert_installed_into(answer, tmp_path / "venv")
    assert answer["numpy"] is False and answer["drop_in"] is None


@pytest.fixture(scope="module")
def debian_build(tmp_path_factory):
    info = probe(DEBIAN_PYTHON) if os.access(DEBIAN_PYTHON, os.X_OK) else None
    if info is None or not info["can_venv"] or not info["headers"]:
        pytest.skip("Debian's python3 with python3-venv and python3-dev is not here")
    return tmp_path_factory.mktemp("debian-build")


def test_pip_wheel_installs_into_another_debian_venv(tmp_path, debian_build):
    builder = make_venv(DEBIAN_PYTHON, tmp_path / "builder")
    wheels = tmp_path / "wheels"
    run([builder, "-m", "pip", "wheel", "--no-build-isolation", "--no-index", "-w", wheels,
         SOURCE_DIR], cwd=tmp_path, KESTRIN_WHEEL_BUILD_DIR=str(debian_build))
    (wheel,) = wheels.glob("kestrin-*.whl")
    names = zipfile.ZipFile(wheel).namelist()
    # The package and its metadata only: the module, the core library and the plugins inside
    # the package, no headers, no development links.
    assert all(n.startswith(("kestrin/", "kestrin-")) for n in names), names
    assert any(n.startswith("kestrin/_kestrin.") for n in names)
    assert any(n.startswith("kestrin/lib/kestrin/plugins/libminimumcut") for n in names)
    assert not any(n.endswith(".so") and "/lib/libkestrin-core" in n for n in names)
    elsewhere = tmp_path / "elsewhere"
    elsewhere.mkdir()
    user = make_venv(DEBIAN_PYTHON, elsewhere / "venv")
    run([user, "-m", "pip", "install", "--no-index", wheel], cwd=elsewhere)
    # The builder's environment and build folder are gone: the wheel stands alone.
    subprocess.run(["rm", "-rf", str(tmp_path / "builder")], check=True)
    answer = installed(user, elsewhere)
    assert_installed_into(answer, elsewhere / "venv")
    assert answer["numpy"] is False


def test_pip_install_into_a_debian_venv_with_system_packages(tmp_path, debian_build):
    venv_python = make_venv(DEBIAN_PYTHON, tmp_path / "venv", system_site=True)
    run([venv_python, "-m", "pip", "install", "--no-build-isolation", "--no-index", SOURCE_DIR],
        cwd=tmp_path, KESTRIN_WHEEL_BUILD_DIR=str(debian_build))
    assert built_against(debian_build) == probe(DEBIAN_PYTHON)["include"]
    answer = installed(venv_python, tmp_path)
    assert_installed_into(answer, tmp_path / "venv")
    # Debian's NumPy and networkx, seen through the system's packages.
    assert answer["numpy"] is True and answer["drop_in"] == 2


def test_stubs_match_the_package(tmp_path):
    pytest.importorskip("mypy")
    config = tmp_path / "mypy.ini"
    # The optional libraries have no stubs of their own.
    config.write_text("[mypy]\nignore_missing_imports = True\ncache_dir = /dev/null\n")
    result = subprocess.run(
        [sys.executable, "-m", "mypy.stubtest", "--mypy-config-file", str(config), "kestrin"],
        capture_output=True, text=True, cwd=tmp_path, timeout=600,
    )
    assert result.returncode == 0, result.stdout + result.stderr
