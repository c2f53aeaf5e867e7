"""The real Cratewright used with the mouse alone, as a person would: each of
the five attach buttons clicked, the file picked by double-clicking it in the
real file dialog, the confirmation closed by clicking OK. Every dialog and box
must name the form as its owner, be modal and stay above the form when the
form is clicked, and that click must not act.

The dialog opens in the program's folder, which holds every file to attach,
a note that sorts before them all and that no attach dialog lists, and no
subfolder. Each file sorts first among those its dialog lists, with either
letter case in its extension.

usage: cratewright_main_road_gui_test.py PATH_TO_CRATEWRIGHT
"""
import os
import shutil
import subprocess
import sys
import zipfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import desktop  # noqa: E402
import cratewright_form as places  # noqa: E402

TUNE = os.path.join(desktop.TESTDATA, "psid", "Young_Ones.sid")


def main():
    cratewright = sys.argv[1]
    with desktop.ProgramRun("cratewright_main_road_") as run:
        app = os.path.join(run.work, "app")
        os.makedirs(app)
        shutil.copy2(cratewright, os.path.join(app, "Cratewright"))
        files = {"0-notes.txt": b"not a game file", "disk1.prg": b"program one", "disk2.D64": b"DISK TWO",
                 "game.VSF": b"VICE snapshot", "tune.Sid": desktop.read_bytes(TUNE)}
        for name, data in files.items():
            with open(os.path.join(app, name), "wb") as out:
                out.write(data)
        subprocess.run(["convert", "-size", "16x10", "xc:#00FF00", "PNG24:" + os.path.join(app, "cover.png")],
                       check=True, timeout=desktop.DEADLINE)

        program = run.start(os.path.join(app, "Cratewright"), "output.txt", "audio.raw")
        form = desktop.wait_for_window("the form", places.FORM_NAME)

        def check_owned_and_click_the_form(dialog, always_on_top):
            """With a dialog open: it names the form, is modal, and stays above
            the form when the form's "Reset all" is clicked, which the form does
            not take. What the form keeps afterwards, and that it still runs,
            shows it."""
            desktop.check_owned(dialog, form, always_on_top)
            x, y, w, h = desktop.geometry(dialog)
            reset_x, reset_y = desktop.point_in(form, *places.RESET_ALL)
            assert not (x <= reset_x < x + w and y <= reset_y < y + h), "the dialog covers the button"
            desktop.click_owner_and_check_on_top(dialog, form, *places.RESET_ALL)
            # Nor does the form take its close box meanwhile.
            desktop.request_close(form)

        def attach(button, check_owner=False):
            dialog = desktop.click_for_window("the file dialog", form, *button, places.DIALOG_NAME)
            if check_owner:
                check_owned_and_click_the_form(dialog, False)
            desktop.pick_first_file(dialog)

        desktop.type_into(form, places.TITLE_FIELD, "R@ID Demo")
        desktop.type_into(form, places.DISKS_FIELD, "2")

        attach(places.ATTACH_DISK1)
        attach(places.ATTACH_DISK2, check_owner=True)
        attach(places.ATTACH_SNAPSHOT)
        attach(places.ATTACH_COVER)
        attach(places.ATTACH_SID)

        # Empty category and subcategory: the archive goes straight into ./games/.
        os.makedirs(os.path.join(app, "games"))
        box = desktop.click_for_window("the message box", form, *places.CREATE_ARCHIVE, places.MESSAGE_NAME)
        check_owned_and_click_the_form(box, True)
        desktop.click_ok(box)

        archive = os.path.join(app, "games", "R@ID Demo.zip")
        assert os.path.exists(archive)
        with zipfile.ZipFile(archive) as z:
            assert z.namelist() == ["R@ID Demo.ini", "R@ID Demo [1].prg", "R@ID Demo [2].d64",
                                    "R@ID Demo.vsf", "R@ID Demo.png", "R@ID Demo.sid"], z.namelist()
            assert z.read("R@ID Demo [1].prg") == b"program one"
            assert z.read("R@ID Demo [2].d64") == b"DISK TWO"
            assert z.read("R@ID Demo.vsf") == b"VICE snapshot"
            assert z.read("R@ID Demo.png") == desktop.read_bytes(os.path.join(app, "cover.png"))
            assert z.read("R@ID Demo.sid") == files["tune.Sid"]

        assert desktop.end_with(program, form, lambda: desktop.request_close(form)) == 0
    print("ok")


main()
