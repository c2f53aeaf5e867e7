"""A signal (SIGTERM or SIGINT) ends a program whether or not its message box
or file dialog is open, with the exit code it ends with when none is open.

Each row of the table starts the program afresh, opens the dialog of its kind
as a person does, sends the signal once the dialog shows and waits for the
program to end. The time from the signal to the end is printed for each row.

usage: dialog_signal_gui_test.py corvinel|cratewright PATH_TO_PROGRAM SIGTERM|SIGINT
"""
import os
import signal
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import desktop  # noqa: E402
from program_dialogs import Program  # noqa: E402

DIALOGS = ("no dialog", "message box", "file dialog")


def run_row(kind, path, dialog, sent):
    """The program's exit code and the seconds from the signal to its end."""
    with desktop.ProgramRun("dialog_signal_") as run:
        program = Program(run, kind, path)
        if dialog == "message box":
            program.open_box()
        elif dialog == "file dialog":
            program.open_file_dialog()
        sent_at = time.monotonic()
        program.process.send_signal(sent)
        code = program.process.wait(timeout=desktop.DEADLINE)
        return code, time.monotonic() - sent_at


def main():
    kind, path, sent = sys.argv[1], sys.argv[2], signal.Signals[sys.argv[3]]
    codes = []
    for dialog in DIALOGS:
        code, seconds = run_row(kind, path, dialog, sent)
        print("%s %s, %s: exit code %d, %.2f s after the signal" % (kind, sent.name, dialog, code, seconds))
        codes.append(code)
    # Without a dialog the program quits as on a close request, with code 0.
    assert codes == [0] * len(DIALOGS), dict(zip(DIALOGS, codes))
    print("ok")


main()
