"""Either program running in a scratch folder, with its message box or its
file dialog opened as a person opens them: Corvinel's joystick with no game
loaded and its floppy; Cratewright's "Create Game Archive" with a title that
is no file name and its snapshot attach button. Each dialog shows over the
program's window (its owner), found as the new visible window of its names.
"""
import os
import shutil

import cratewright_form as form
import desktop
from corvinel_archive_gui_test import GAME, write_archive

CORVINEL_FLOPPY = (80, 690)
CORVINEL_JOYSTICK = (870, 690)
CRATEWRIGHT_ATTACH_SNAPSHOT = form.ATTACH_SNAPSHOT
CRATEWRIGHT_CREATE_ARCHIVE = form.CREATE_ARCHIVE


class Program:
    """kind is "corvinel" or "cratewright"; the program runs from run.work/app."""

    def __init__(self, run, kind, path):
        self.kind = kind
        self.run = run
        app = os.path.join(run.work, "app")
        os.makedirs(app)
        program = os.path.join(app, os.path.basename(path))
        shutil.copy2(path, program)
        if kind == "corvinel":
            self.file_to_pick = os.path.join(app, GAME + ".zip")
            write_archive(self.file_to_pick)
            names = ["^Corvinel$"]
        else:
            self.file_to_pick = os.path.join(app, "game.vsf")
            with open(self.file_to_pick, "w") as snapshot:
                snapshot.write("VICE snapshot")
            names = [form.FORM_NAME, form.DIALOG_NAME, form.MESSAGE_NAME]
        self.stdout_path = os.path.join(run.work, "stdout.txt")
        self.process = run.start(program, "stdout.txt", "audio.raw")
        self.names = names
        self.window = desktop.wait_for("the program's window",
                                       lambda: desktop.visible_windows(names[0]))[0]
        if kind == "corvinel":
            # Running at its frame rate once the fade has brought up the border.
            desktop.wait_for("the first frames",
                             lambda: desktop.window_pixel(self.window, 5, 605) != (0, 0, 0))

    def dialogs(self):
        """The program's visible windows besides its own: its open dialogs."""
        found = []
        for name in self.names:
            found += [w for w in desktop.visible_windows(name) if w != self.window and w not in found]
        return found

    def click_for_dialog(self, point):
        """Clicks the owner once at client point and waits for a dialog."""
        desktop.click_in(self.window, *point)
        found = desktop.wait_for("a dialog after the click", self.dialogs)
        assert len(found) == 1, found
        return found[0]

    def wait_for_dialog(self):
        """The one dialog over the program, once it shows."""
        found = desktop.wait_for("a dialog", self.dialogs)
        assert len(found) == 1, found
        return found[0]

    def button_for(self, dialog):
        """The client point whose click asks for the dialog ("message box" or
        "file dialog"). Cratewright's box comes for a title that is no file
        name: that title is typed in first."""
        if dialog == "message box":
            if self.kind == "cratewright":
                desktop.type_into(self.window, form.TITLE_FIELD, "a/b")
                return CRATEWRIGHT_CREATE_ARCHIVE
            return CORVINEL_JOYSTICK
        return CRATEWRIGHT_ATTACH_SNAPSHOT if self.kind == "cratewright" else CORVINEL_FLOPPY

    def ask_for(self, dialog):
        """Clicks once for the dialog, on a program that has shown none yet,
        so nothing drops the click; returns as the button comes up, before
        the dialog shows."""
        desktop.click(*desktop.point_in(self.window, *self.button_for(dialog)))

    def open_box(self):
        return self.click_for_dialog(self.button_for("message box"))

    def open_file_dialog(self):
        return self.click_for_dialog(self.button_for("file dialog"))

    def stdout(self):
        with open(self.stdout_path, encoding="utf-8", errors="replace") as text:
            return text.read()
