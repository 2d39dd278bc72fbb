"""Waiting for a condition: every wait polls with a generous time-out, because the tests must
hold on a loaded two-core machine."""

import time

TIMEOUT_S = 30.0  # for any single condition; far above what an idle machine needs


def wait_until(condition, what, timeout=TIMEOUT_S, interval=0.05):
    """Polls condition() until it returns something true, and returns that."""
    deadline = time.monotonic() + timeout
    while True:
        result = condition()
        if result:
            return result
        if time.monotonic() > deadline:
            raise AssertionError(f"timed out after {timeout:.0f} s waiting for {what}")
        time.sleep(interval)
