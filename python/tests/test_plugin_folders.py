"""Where the package finds plugins: beside its native library and in KESTRIN_PLUGIN_PATH, never
in the current directory; a library that cannot be loaded is a warning, and the others load."""

import pathlib
import shutil

import kestrin
from conftest import run_python

LIST_PLUGINS = """
import warnings
warnings.simplefilter("always")
import kestrin
for name, library in sorted(kestrin.plugins().items()):
    print(name, "|", library)
"""


def built_test_plugins():
    return pathlib.Path(kestrin.plugins()["Python Test Fails"])


def plugins_seen(result):
    assert result.returncode == 0, result.stderr
    return dict(line.split(" | ") for line in result.stdout.splitlines())


def test_project_plugins_are_found_beside_the_package(tmp_path):
    seen = plugins_seen(run_python(LIST_PLUGINS, env={"KESTRIN_PLUGIN_PATH": None}, cwd=tmp_path))
    assert "Minimum Cut" in seen
    assert not any(name.startswith("Python Test") for name in seen)
    assert pathlib.Path(seen["Minimum Cut"]).parent in map(pathlib.Path, kestrin.plugin_folders())


def test_current_directory_is_never_searched(tmp_path):
    shutil.copy(built_test_plugins(), tmp_path / "libpython-test-plugins.so")
    (tmp_path / "plugins").mkdir()
    shutil.copy(built_test_plugins(), tmp_path / "plugins" / "libpython-test-plugins.so")
    for variable in (None, "", ":"):
        seen = plugins_seen(
            run_python(LIST_PLUGINS, env={"KESTRIN_PLUGIN_PATH": variable}, cwd=tmp_path)
        )
        assert not any(name.startswith("Python Test") for name in seen)


def test_plugin_path_folders_are_loaded(tmp_path):
    folder = built_test_plugins().parent
    seen = plugins_seen(
        run_python(LIST_PLUGINS, env={"KESTRIN_PLUGIN_PATH": f"::{folder}:"}, cwd=tmp_path)
    )
    assert seen["Python Test Fails"] == str(built_test_plugins())
    assert "Minimum Cut" in seen


def test_a_broken_library_is_a_warning_and_the_others_load(tmp_path):
    folder = tmp_path / "mixed"
    folder.mkdir()
    (folder / "libbroken.so").write_text("not an ELF object\n")
    shutil.copy(built_test_plugins(), folder / "libpython-test-plugins.so")
    result = run_python(LIST_PLUGINS, env={"KESTRIN_PLUGIN_PATH": str(folder)}, cwd=tmp_path)
    seen = plugins_seen(result)
    assert "Python Test Fails" in seen and "Minimum Cut" in seen
    assert "RuntimeWarning" in result.stderr and str(folder / "libbroken.so") in result.stderr


def test_warnings_as_errors_raise_at_the_first_use(tmp_path):
    folder = tmp_path / "broken"
    folder.mkdir()
    (folder / "libbroken.so").write_text("not an ELF object\n")
    code = """
import warnings
warnings.simplefilter("error")
import kestrin
try:
    kestrin.plugins()
except RuntimeWarning as warning:
    print("raised", warning)
"""
    result = run_python(code, env={"KESTRIN_PLUGIN_PATH": str(folder)}, cwd=tmp_path)
    assert result.returncode == 0, result.stderr
    assert result.stdout.startswith("raised " + str(folder / "libbroken.so"))
