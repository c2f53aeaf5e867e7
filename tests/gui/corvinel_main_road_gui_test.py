"""Corvinel used with the mouse only, as a person would: the start area's
message box closed by clicking OK, then a game archive picked by
double-clicking it in the real file dialog, then the emulator started.

The dialog opens in the program's folder, which holds the archive, a note
named to sort before it that the dialog must not list, and no subfolder: a
dialog that lists everything would pick the note. Each box and dialog must
name the loader's window as its owner, be modal, leave pointer and keyboard
free of grabs, and stay above the loader when the loader is clicked; that
click, and a close request meanwhile, must not act once the box is gone.

usage: corvinel_main_road_gui_test.py PATH_TO_CORVINEL
"""
import os
import shutil
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import desktop  # noqa: E402
from corvinel_archive_gui_test import GAME, LEFT_COLOUR, write_archive  # noqa: E402

JOYSTICK = (870, 690)
FLOPPY = (80, 690)
PANEL_CORNER = (930, 750)  # neither hot area, and under no dialog


def main():
    corvinel = sys.argv[1]
    with desktop.ProgramRun("corvinel_main_road_") as run:
        work = run.work
        app = os.path.join(work, "app")
        os.makedirs(app)
        shutil.copy2(corvinel, os.path.join(app, "Corvinel"))
        record = os.path.join(work, "x64-record.txt")
        with open(os.path.join(app, "x64.exe"), "w") as stand_in:
            stand_in.write('#!/bin/sh\nprintf "%%s\\n" "$@" > "%s.tmp"\nmv "%s.tmp" "%s"\n'
                           % (record, record, record))
        os.chmod(os.path.join(app, "x64.exe"), 0o755)
        write_archive(os.path.join(app, GAME + ".zip"))
        with open(os.path.join(app, "0-notes.txt"), "w") as note:
            note.write("not a game\n")
        stdout_path = os.path.join(work, "stdout.txt")
        program = run.start(os.path.join(app, "Corvinel"), "stdout.txt", "audio.raw")

        window = desktop.wait_for_window("the loader window", "^Corvinel$")
        # Running at its frame rate once the fade has brought up the border.
        desktop.wait_for("the first frames", lambda: desktop.window_pixel(window, 5, 605) != (0, 0, 0))

        box = desktop.click_for_window("the message box", window, *JOYSTICK, "^Corvinel$")
        desktop.check_owned(box, window, always_on_top=True)
        desktop.click_owner_and_check_on_top(box, window, *JOYSTICK)
        # Nor does the loader take its close box meanwhile.
        desktop.request_close(window)
        desktop.click_ok(box)

        # The click on the loader while the box was open is gone, and so is
        # the close request: what comes now is the file dialog, not a second
        # box or the end.
        dialog = desktop.click_for_window("the file dialog", window, *FLOPPY, "^Corvinel$")
        others = [w for w in desktop.visible_windows("^Corvinel$") if w != window]
        assert others == [dialog] and desktop.geometry(dialog)[2] > 500, others
        desktop.check_owned(dialog, window)
        desktop.click_owner_and_check_on_top(dialog, window, *PANEL_CORNER)
        desktop.pick_first_file(dialog)

        def lines():
            return desktop.read_text(stdout_path).splitlines()
        desktop.wait_for("the path lines", lambda: len(lines()) >= 2)
        assert lines()[:2] == ["Path: " + app + "/", "File: " + GAME], lines()
        desktop.wait_for("the extracted disk image",
                         lambda: os.path.exists(os.path.join(app, "temp", GAME + ".d64")))
        desktop.wait_for("the cover on screen", lambda: desktop.window_pixel(window, 240, 300) == LEFT_COLOUR)

        # The emulator's command line is printed as the joystick's click is taken.
        loaded = len(lines())
        desktop.click_and_wait("the command line", window, *JOYSTICK, lambda: len(lines()) > loaded)
        desktop.wait_for("the emulator's record", lambda: os.path.exists(record))
        assert desktop.read_text(record).splitlines() == ["-autostart", "temp/" + GAME + ".d64"]

        assert desktop.end_with(program, window, lambda: desktop.press(window, "Escape")) == 0
    print("ok")


main()
