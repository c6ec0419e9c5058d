"""Ctrl-C during a run: the host's progress asks the plugin to stop and the caller gets
KeyboardInterrupt (or whatever its own SIGINT handler raises) at once, not when the run would
have ended; the package goes on working afterwards."""

import signal
import subprocess
import sys
import time

import pytest

import kestrin

# The test plugin "Python Test Waits For Stop" polls the host's progress for 60 s unless it is
# asked to stop.
CHILD = """
import sys, time
import kestrin

class Stop(Exception):
    pass

if sys.argv[1] == "own handler":
    import signal
    def handler(number, frame):
        raise Stop()
    signal.signal(signal.SIGINT, handler)

try:
    print("running", flush=True)
    kestrin.minimum_cut([(0, 1), (1, 2)], plugin="Python Test Waits For Stop")
    print("not interrupted", flush=True)
except KeyboardInterrupt:
    print("KeyboardInterrupt", flush=True)
except Stop:
    print("Stop", flush=True)
# The run lock and the registry are as they were: the next run answers.
print(kestrin.minimum_cut([(0, 1), (1, 2), (2, 0), (2, 3)]).weight, flush=True)
"""


def rest_of(child, timeout):
    """The child's remaining output once it has ended. Not communicate(): it reads the pipe
    itself, past what readline() already took into the stream's buffer (a line the child wrote
    right after the one read would be lost). The child writes a few lines only, so waiting first
    cannot fill a pipe."""
    child.wait(timeout=timeout)
    return child.stdout.read(), child.stderr.read()


@pytest.mark.parametrize(
    "handler,raised", [("default", "KeyboardInterrupt"), ("own handler", "Stop")]
)
def test_sigint_stops_a_run_that_polls_progress(handler, raised):
    child = subprocess.Popen(
        [sys.executable, "-c", CHILD, handler],
        stdout=subprocess.PIPE,
        stderr=subprocess.PIPE,
        text=True,
    )
    try:
        assert child.stdout.readline() == "running\n"
        time.sleep(0.3)  # well inside the plugin's wait
        sent = time.monotonic()
        child.send_signal(signal.SIGINT)
        answer = child.stdout.readline()
        latency = time.monotonic() - sent
        rest, errors = rest_of(child, timeout=60)
        assert (answer, rest, child.returncode) == (raised + "\n", "1.0\n", 0), errors
    finally:
        if child.poll() is None:
            child.kill()
    # The plugin would have waited 60 s; a bound far below that shows it was stopped.
    print(f"answered {latency * 1000:.0f} ms after SIGINT")
    assert latency < 10


# Stoer-Wagner on weights that are whole multiples of no unit (multiples of pi / 7: Minimum Cut's
# general path) runs every one of its n - 1 phases (about n * m edge visits: tens of seconds here
# for n = 10,000 and m = 100,000, longer under the sanitizers), so a prompt answer can only come
# from the plugin stopping when the host's progress asks it to.
REAL_PLUGIN_CHILD = """
import sys
import numpy
import kestrin

n, m = 10000, 100000
rng = numpy.random.default_rng(7)
path = numpy.stack([numpy.arange(n - 1), numpy.arange(1, n)], axis=1)
extra = rng.integers(0, n, size=(m - (n - 1), 2))
edges = numpy.concatenate([path, extra]).astype(numpy.int64)
weights = rng.integers(1, 101, size=m) * (numpy.pi / 7)
try:
    print("running", flush=True)
    kestrin.minimum_cut(edges, weights, plugin="Minimum Cut")
    print("not interrupted", flush=True)
except KeyboardInterrupt:
    print("KeyboardInterrupt", flush=True)
print(kestrin.minimum_cut([(0, 1), (1, 2), (2, 0), (2, 3)], plugin="Minimum Cut").weight, flush=True)
"""


def test_sigint_stops_minimum_cut_within_a_second():
    if "Minimum Cut" not in kestrin.plugins():
        pytest.skip("the plugin folder has no Minimum Cut")
    child = subprocess.Popen(
        [sys.executable, "-c", REAL_PLUGIN_CHILD],
        stdout=subprocess.PIPE,
        stderr=subprocess.PIPE,
        text=True,
    )
    try:
        assert child.stdout.readline() == "running\n"
        time.sleep(1.0)  # inside the phases: reading 10^5 edges takes milliseconds
        sent = time.monotonic()
        child.send_signal(signal.SIGINT)
        answer = child.stdout.readline()
        latency = time.monotonic() - sent
        rest, errors = rest_of(child, timeout=120)
        assert (answer, rest, child.returncode) == ("KeyboardInterrupt\n", "1.0\n", 0), errors
    finally:
        if child.poll() is None:
            child.kill()
    print(f"answered {latency * 1000:.0f} ms after SIGINT")
    assert latency < 1.0
