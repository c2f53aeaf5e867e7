"""A program's message box and file dialog open centred over the program's
window, wherever that window stands, take the keyboard while open and give it
back to the window when closed; on a bare X server as under a window manager.

The window is first moved away from the screen's centre, so a dialog centred
on the screen shows. The test never moves the keyboard focus itself: the box
is closed with Return, and in the file dialog Ctrl+L brings up the location
field, a click goes into it and the file's path is typed over what it holds.

usage: dialog_placement_gui_test.py corvinel|cratewright PATH_TO_PROGRAM
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import desktop  # noqa: E402
from program_dialogs import GAME, Program  # noqa: E402

# Client places off the screen's centre where the file dialog (800 x 560 in
# the test's settings) fits on the screen centred over the window.
OWNER_PLACE = {"corvinel": (40, 30), "cratewright": (700, 300)}


def move_owner(program):
    x, y = OWNER_PLACE[program.kind]
    desktop.xdotool("windowmove", program.window, str(x), str(y))
    # A window manager puts its frame there, so the client lands a little off.
    desktop.wait_for("the window at its new place",
                     lambda: abs(desktop.geometry(program.window)[0] - x) < 30
                     and abs(desktop.geometry(program.window)[1] - y) < 40)


def check_centred_with_the_keyboard(dialog, owner):
    desktop.wait_for("the keyboard in the dialog", lambda: desktop.keyboard_window() == dialog)
    ox, oy, ow, oh = desktop.geometry(owner)
    x, y, w, h = desktop.geometry(dialog)
    screen_w, screen_h = desktop.screen_size()
    centre_x = min(max(ox + (ow - w) // 2, 0), screen_w - w)
    centre_y = min(max(oy + (oh - h) // 2, 0), screen_h - h)
    assert abs(x - centre_x) <= 1 and abs(y - centre_y) <= 1, \
        "dialog at %s, centred over the owner at %s would be at %s" % ((x, y, w, h), (ox, oy, ow, oh),
                                                                        (centre_x, centre_y))


def wait_until_closed(program, dialog):
    desktop.wait_for("the dialog to close", lambda: dialog not in program.dialogs())
    desktop.wait_for("the keyboard back in the owner", lambda: desktop.keyboard_window() == program.window)


def main():
    kind, path = sys.argv[1], sys.argv[2]
    with desktop.ProgramRun("dialog_placement_") as run:
        program = Program(run, kind, path)
        move_owner(program)

        box = program.open_box()
        check_centred_with_the_keyboard(box, program.window)
        desktop.xdotool("key", "Return")  # the box's OK button
        wait_until_closed(program, box)

        dialog = program.open_file_dialog()
        assert desktop.geometry(dialog)[2] > 500, desktop.geometry(dialog)
        check_centred_with_the_keyboard(dialog, program.window)
        desktop.choose_typed_file(dialog, program.file_to_pick)
        wait_until_closed(program, dialog)

        if kind == "corvinel":
            desktop.wait_for("the archive's lines", lambda: "File: " + GAME in program.stdout())
            # The window has the keyboard again: Escape ends the program.
            desktop.xdotool("key", "Escape")
        else:
            desktop.request_close(program.window)
        assert program.process.wait(timeout=desktop.DEADLINE) == 0
    print("ok")


main()
