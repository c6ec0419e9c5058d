"""The build backend (PEP 517) of the Python package kestrin: the project's CMake build, for the
interpreter that runs it, made into a wheel.

It needs nothing but the standard library, CMake and what the CMake build itself needs (a C++17
compiler, pybind11's headers, the interpreter's own headers): `pip install --no-build-isolation
--no-index .` works in any interpreter, or virtual environment, that has pip.

The wheel holds the package folder kestrin/ as `cmake --install` lays it out with the core
library and the plugins inside it (kestrin/lib/ and kestrin/lib/kestrin/plugins/), so that the
package finds both from its own folder wherever the wheel is installed. Only the package's files
and the shared libraries it loads go in; headers and the like stay out.
"""

import base64
import csv
import hashlib
import io
import os
import pathlib
import re
import shlex
import shutil
import subprocess
import sys
import sysconfig
import tarfile
import zipfile

SOURCE = pathlib.Path(__file__).resolve().parents[2]
NAME = "kestrin"
SUMMARY = "Exact global minimum cuts of undirected graphs, computed by the Kestrin plugins"
REQUIRES_PYTHON = ">=3.9"
# What each optional input or adapter needs; none is needed to import the package.
EXTRAS = {
    "numpy": ["numpy"],
    "networkx": ["networkx"],
    "pandas": ["pandas"],
    "scipy": ["scipy"],
    "igraph": ["igraph"],
}


def _version():
    text = (SOURCE / "CMakeLists.txt").read_text()
    found = re.search(r"project\(\s*kestrin\s+VERSION\s+([0-9.]+)", text)
    if found is None:
        raise RuntimeError("CMakeLists.txt: no project(kestrin VERSION ...) to take the version from")
    return found.group(1)


def _tag():
    """The wheel's tag: this interpreter, its ABI and its platform (the extension is built against
    this interpreter's headers, so it fits no other)."""
    if sys.implementation.name != "cpython":
        raise RuntimeError(
            f"kestrin builds for CPython only, not {sys.implementation.name} (the native module "
            "uses CPython's C API)"
        )
    version = f"{sys.version_info.major}{sys.version_info.minor}"
    abi = "cp" + version + ("d" if sysconfig.get_config_var("Py_DEBUG") else "")
    platform = sysconfig.get_platform().replace("-", "_").replace(".", "_")
    return f"cp{version}", abi, platform


def _setting(config_settings, name, variable):
    value = (config_settings or {}).get(name)
    if value is None:
        value = os.environ.get(variable)
    return value or None


def _build_dir(config_settings):
    chosen = _setting(config_settings, "build-dir", "KESTRIN_WHEEL_BUILD_DIR")
    if chosen:
        return pathlib.Path(chosen).resolve()
    # One build folder per base interpreter and its headers: the virtual environments of one
    # interpreter share it, another interpreter gets its own.
    key = "\0".join([sys.base_prefix, sysconfig.get_paths()["include"], sys.version])
    digest = hashlib.sha256(key.encode()).hexdigest()[:10]
    return SOURCE / "build" / f"wheel-{'-'.join(_tag())}-{digest}"


def _run(command, **options):
    print("kestrin_backend: " + " ".join(shlex.quote(str(part)) for part in command), flush=True)
    subprocess.run([str(part) for part in command], check=True, **options)


def _cmake_build(config_settings, staging):
    """Configures and builds the package with CMake for this interpreter, and installs it with
    the core library and the plugins below staging."""
    cmake = _setting(config_settings, "cmake", "KESTRIN_WHEEL_CMAKE") or shutil.which("cmake")
    if cmake is None:
        raise RuntimeError("kestrin needs CMake 3.25 or later on PATH to build (Debian: cmake)")
    build = _build_dir(config_settings)
    extra = shlex.split(_setting(config_settings, "cmake-args", "KESTRIN_WHEEL_CMAKE_ARGS") or "")
    configure = [
        cmake, "-S", SOURCE, "-B", build,
        "-DCMAKE_BUILD_TYPE=Release",
        "-DKESTRIN_BUILD_TESTS=OFF",
        "-DKESTRIN_BUILD_APPS=OFF",
        "-DKESTRIN_BUILD_BENCHMARKS=OFF",
        "-DKESTRIN_BUILD_FUZZERS=OFF",
        "-DKESTRIN_BUILD_PYTHON=ON",
        # The interpreter running this backend: pip's, the virtual environment's.
        f"-DPython3_EXECUTABLE={sys.executable}",
        # The package at the top of the staging folder, the core library and the plugins inside it.
        "-DKESTRIN_PYTHON_INSTALL_DIR=.",
        f"-DCMAKE_INSTALL_LIBDIR={NAME}/lib",
    ]
    if not (build / "CMakeCache.txt").exists() and shutil.which("ninja"):
        configure += ["-G", "Ninja"]
    _run(configure + extra)
    jobs = os.environ.get("CMAKE_BUILD_PARALLEL_LEVEL") or str(os.cpu_count() or 1)
    _run([cmake, "--build", build, "--parallel", jobs])
    shutil.rmtree(staging, ignore_errors=True)
    _run([cmake, "--install", build, "--prefix", staging, "--strip"], stdout=subprocess.DEVNULL)


def _package_files(staging):
    """(name in the wheel, file to read) for the package's files: its Python files, stubs and
    marker, and the shared libraries, each under the name the loader asks for."""
    root = staging / NAME
    if not root.is_dir():
        raise RuntimeError(f"the CMake installation has no {NAME}/ folder")
    files = []
    linked = set()
    for path in sorted(root.rglob("*")):
        if path.is_dir():
            continue
        name = path.name
        shared = re.search(r"\.so(\.\d+)*$", name) is not None
        if path.is_symlink():
            # libX.so -> libX.so.5.0 -> libX.so.5.0.0: the loader asks for the versioned name
            # that is the library's SONAME; the development link libX.so is for linking only.
            if shared and not name.endswith(".so"):
                files.append((path.relative_to(staging).as_posix(), path.resolve()))
                linked.add(path.resolve())
        elif shared or name.endswith((".py", ".pyi")) or name == "py.typed":
            files.append((path.relative_to(staging).as_posix(), path))
    # A library file that its versioned link already brings in goes in once, under that name.
    return [(relative, path) for relative, path in files
            if not (path in linked and not (staging / relative).is_symlink())]


def _metadata(version):
    lines = [
        "Metadata-Version: 2.1",
        f"Name: {NAME}",
        f"Version: {version}",
        f"Summary: {SUMMARY}",
        f"Requires-Python: {REQUIRES_PYTHON}",
    ]
    for extra, requirements in EXTRAS.items():
        lines.append(f"Provides-Extra: {extra}")
        lines += [f'Requires-Dist: {requirement}; extra == "{extra}"' for requirement in requirements]
    readme = SOURCE / "README.md"
    description = readme.read_text() if readme.exists() else ""
    return "\n".join(lines) + "\nDescription-Content-Type: text/markdown\n\n" + description


def _wheel_text(tag):
    return (
        "Wheel-Version: 1.0\n"
        "Generator: kestrin_backend\n"
        "Root-Is-Purelib: false\n"
        f"Tag: {tag}\n"
    )


def _dist_info(version):
    return f"{NAME}-{version}.dist-info"


def _record_hash(data):
    digest = base64.urlsafe_b64encode(hashlib.sha256(data).digest()).rstrip(b"=").decode()
    return f"sha256={digest}"


def get_requires_for_build_wheel(config_settings=None):
    return []


def get_requires_for_build_sdist(config_settings=None):
    return []


def prepare_metadata_for_build_wheel(metadata_directory, config_settings=None):
    version = _version()
    folder = pathlib.Path(metadata_directory) / _dist_info(version)
    folder.mkdir(parents=True, exist_ok=True)
    (folder / "METADATA").write_text(_metadata(version))
    (folder / "WHEEL").write_text(_wheel_text("-".join(_tag())))
    return folder.name


def build_wheel(wheel_directory, config_settings=None, metadata_directory=None):
    version = _version()
    tag = "-".join(_tag())
    staging = _build_dir(config_settings) / "wheel-staging"
    _cmake_build(config_settings, staging)
    entries = []
    for relative, path in _package_files(staging):
        entries.append((relative, path.read_bytes(), os.stat(path).st_mode))
    if not any(relative.startswith(f"{NAME}/_kestrin") for relative, _, _ in entries):
        raise RuntimeError("the CMake installation has no native module kestrin/_kestrin")
    info = _dist_info(version)
    entries.append((f"{info}/METADATA", _metadata(version).encode(), 0o644))
    entries.append((f"{info}/WHEEL", _wheel_text(tag).encode(), 0o644))
    entries.append((f"{info}/top_level.txt", f"{NAME}\n".encode(), 0o644))
    record = io.StringIO()
    writer = csv.writer(record, lineterminator="\n")
    for relative, data, _ in entries:
        writer.writerow([relative, _record_hash(data), len(data)])
    writer.writerow([f"{info}/RECORD", "", ""])
    entries.append((f"{info}/RECORD", record.getvalue().encode(), 0o644))

    wheel_name = f"{NAME}-{version}-{tag}.whl"
    target = pathlib.Path(wheel_directory) / wheel_name
    with zipfile.ZipFile(target, "w", compression=zipfile.ZIP_DEFLATED) as wheel:
        for relative, data, mode in entries:
            # A fixed date: the same build gives the same wheel.
            member = zipfile.ZipInfo(relative, date_time=(2000, 1, 1, 0, 0, 0))
            member.external_attr = ((mode & 0o777) | 0o100000) << 16
            member.compress_type = zipfile.ZIP_DEFLATED
            wheel.writestr(member, data)
    return wheel_name


def build_sdist(sdist_directory, config_settings=None):
    """The source tree as it is, less build folders and version control."""
    version = _version()
    base = f"{NAME}-{version}"
    target = pathlib.Path(sdist_directory) / f"{base}.tar.gz"
    skipped = {".git", "build", "__pycache__"}

    def keep(member):
        parts = pathlib.PurePosixPath(member.name).parts[1:]
        return None if any(part in skipped for part in parts[:1]) or "__pycache__" in parts else member

    with tarfile.open(target, "w:gz", format=tarfile.PAX_FORMAT) as archive:
        archive.add(SOURCE, arcname=base, filter=keep)
        info = tarfile.TarInfo(f"{base}/PKG-INFO")
        data = _metadata(version).encode()
        info.size = len(data)
        archive.addfile(info, io.BytesIO(data))
    return target.name
