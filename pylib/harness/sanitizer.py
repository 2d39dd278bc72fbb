"""Sanitizer reports in the demo's stderr."""

import re

# The first line of every report of AddressSanitizer, LeakSanitizer and UndefinedBehaviorSanitizer
# (a sanitized build sets halt_on_error, so a report also ends the program with exit code 86).
SANITIZER_REPORT = re.compile(rb"ERROR: (?:AddressSanitizer|LeakSanitizer)|runtime error:")


def check_no_sanitizer_report(stderr):
    """Fails with the report when the demo's stderr holds one of a sanitizer."""
    found = SANITIZER_REPORT.search(stderr)
    if found:
        report = stderr[found.start() :][:8000].decode(errors="replace")
        raise AssertionError("sanitizer report:\n" + report)
