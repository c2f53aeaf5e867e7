"""A signal (SIGTERM or SIGINT) ends a program at once whether or not its
message box or file dialog is open or still being made, with the exit code it
ends with when none is open.

Each row of the table starts the program afresh. A row with a dialog clicks
once for it, then sends the signal after the row's delay, or once the dialog
shows; the early delays land while the program starts GTK and builds the
dialog. Then the row waits, giving no further input, for the program to end.
A program still running ENDED_WITHIN seconds after the signal waits for a
person: the signal was lost, and the row fails. The time from the signal to
the end is printed for each row, with a note where it took over a second.

usage: dialog_signal_gui_test.py corvinel|cratewright PATH_TO_PROGRAM SIGTERM|SIGINT
"""
import os
import signal
import subprocess
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import desktop  # noqa: E402
from program_dialogs import Program  # noqa: E402

SHOWN = "once it shows"
DELAYS = (0, 0.02, 0.05, 0.1, 0.3, SHOWN)  # seconds after the click
ROWS = [("no dialog", None)] + [(dialog, delay) for dialog in ("message box", "file dialog")
                                for delay in DELAYS]
# Ending takes under a second on an idle machine; a sanitizer build took up
# to 16 s on one loaded with twice as many busy threads as cores.
ENDED_WITHIN = 60


def describe(dialog, delay):
    if delay is None:
        return dialog
    return "%s, signal %s" % (dialog, delay if delay == SHOWN else "%g s after the click" % delay)


def run_row(kind, path, sent, dialog, delay):
    """The program's exit code and the seconds from the signal to its end."""
    with desktop.ProgramRun("dialog_signal_") as run:
        program = Program(run, kind, path)
        if delay is not None:
            program.ask_for(dialog)
            if delay == SHOWN:
                program.wait_for_dialog()
            else:
                time.sleep(delay)
        sent_at = time.monotonic()
        program.process.send_signal(sent)
        try:
            code = program.process.wait(timeout=ENDED_WITHIN)
        except subprocess.TimeoutExpired:
            raise AssertionError("%s %s, %s: still running %d s after the signal" % (
                kind, sent.name, describe(dialog, delay), ENDED_WITHIN)) from None
        return code, time.monotonic() - sent_at


def main():
    kind, path, sent = sys.argv[1], sys.argv[2], signal.Signals[sys.argv[3]]
    codes = {}
    for dialog, delay in ROWS:
        code, seconds = run_row(kind, path, sent, dialog, delay)
        row = describe(dialog, delay)
        print("%s %s, %s: exit code %d, %.2f s after the signal%s" % (
            kind, sent.name, row, code, seconds, " (over a second)" if seconds > 1 else ""))
        codes[row] = code
    # As on a close request without a dialog: code 0.
    assert set(codes.values()) == {0}, codes
    print("ok")


main()
