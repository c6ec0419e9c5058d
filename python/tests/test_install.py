"""An installation: `cmake --install` puts the package into the site folder below the prefix,
and the installed package finds the installed core library and plugins from there, with no
environment to help it."""

import os
import subprocess

from conftest import BUILD_DIR, run_python

CHECK = """
import kestrin
print(kestrin.__file__)
print(kestrin.plugins()["Minimum Cut"])
print(kestrin.minimum_cut([(0, 1), (1, 2), (2, 0), (2, 3)]).weight)
"""


def test_installed_package_finds_its_library_and_plugins(tmp_path):
    prefix = tmp_path / "prefix"
    subprocess.run(
        [os.environ["KESTRIN_TEST_CMAKE"], "--install", BUILD_DIR, "--prefix", str(prefix)],
        check=True,
        capture_output=True,
    )
    site = prefix / os.environ["KESTRIN_TEST_PYTHON_INSTALL_DIR"]
    result = run_python(
        CHECK,
        env={"PYTHONPATH": str(site), "KESTRIN_PLUGIN_PATH": None, "LD_LIBRARY_PATH": None},
        cwd=tmp_path,
    )
    assert result.returncode == 0, result.stderr
    module, plugin, weight = result.stdout.splitlines()
    assert module == str(site / "kestrin" / "__init__.py")
    assert plugin.startswith(str(prefix / "lib")) and "/kestrin/plugins/" in plugin
    assert weight == "1.0"
