"""The real Cratewright on the test's own X server, used as a person would:
typing, choosing from the lists, attaching files through the real file
dialog, listening through SDL's disk audio driver, packing and resetting.

usage: cratewright_gui_test.py CASE PATH_TO_CRATEWRIGHT PATH_TO_CORVINEL
with CASE one of the functions named in CASES.
"""
import os
import shutil
import signal
import subprocess
import sys
import zipfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import desktop  # noqa: E402
import cratewright_form as places  # noqa: E402

BLACK, WHITE, RED = (0, 0, 0), (255, 255, 255), (255, 0, 0)
SECOND = 44100 * 2 * 2  # bytes of 16-bit stereo audio
REPOSITORY = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..")
ICON = os.path.join(REPOSITORY, "resources", "icons", "cratewright.png")


def sound_after(audio, start):
    """Some 16-bit sample from byte start on is not silence."""
    data = desktop.read_bytes(audio)[start & ~1:]
    return any(data)


def silent_tail(audio, not_before):
    """The last second of audio written, past not_before, is silence."""
    size = os.path.getsize(audio)
    return size >= not_before + SECOND and not sound_after(audio, size - SECOND)


class Packer:
    """Cratewright in a scratch folder app, with the files to attach in
    another folder, files."""

    def __init__(self, run, cratewright):
        self.run = run
        self.app = os.path.join(run.work, "app")
        self.files = os.path.join(run.work, "files")
        # No games/ yet: the program makes every folder of the archive's path.
        os.makedirs(self.app)
        os.makedirs(self.files)
        shutil.copy2(cratewright, os.path.join(self.app, "Cratewright"))
        for name, data in (("one.d64", b"disk one"), ("two.D64", b"DISK TWO"), ("game.vsf", b"VICE snapshot")):
            with open(os.path.join(self.files, name), "wb") as out:
                out.write(data)
        shutil.copy2(os.path.join(desktop.TESTDATA, "psid", "Young_Ones.sid"), os.path.join(self.files, "tune.sid"))
        # A 160 x 100 red cover: it sits in the canvas's top-left corner.
        subprocess.run(["convert", "-size", "160x100", "xc:#FF0000",
                        "PNG24:" + os.path.join(self.files, "cover.png")], check=True, timeout=desktop.DEADLINE)
        self.audio = os.path.join(run.work, "audio.raw")
        self.archive = os.path.join(self.app, "games", "Arcade", "Platformer", "Foo Bar.zip")

    def start(self):
        self.program = self.run.start(os.path.join(self.app, "Cratewright"), "output.txt", "audio.raw")
        self.form = desktop.wait_for_window("the form", places.FORM_NAME)

    def pixel(self, x, y):
        return desktop.window_pixel(self.form, x, y)

    def canvas_pixel(self, x, y):
        return self.pixel(places.CANVAS[0] + x, places.CANVAS[1] + y)

    def choose_from_list(self, box, probe, downs):
        """Opens a list, waits for its opened part to show at probe, walks
        down to the item and takes it."""
        desktop.click_and_wait("the list to open", self.form, *places.centre(box), lambda: self.pixel(*probe) == WHITE)
        # The open list holds the keyboard.
        desktop.keys(*["Down"] * downs, "Return")
        desktop.wait_for("the list to close", lambda: self.pixel(*probe) != WHITE)

    def attach(self, button, name):
        dialog = desktop.click_for_window("the file dialog", self.form, *button, places.DIALOG_NAME)
        desktop.choose_typed_file(dialog, os.path.join(self.files, name))

    def dismiss_message(self):
        desktop.close_with_keys(desktop.wait_for_window("the message box", places.MESSAGE_NAME), "Return")

    def fill_form(self):
        """Types the texts, picks the lists and attaches both disks and the snapshot."""
        for field, text in ((places.TITLE_FIELD, "Foo Bar"), (places.YEAR_FIELD, "1987"),
                            (places.COMPANY_FIELD, "Elite"), (places.TRAINER_FIELD, "+2"), (places.DISKS_FIELD, "2"),
                            (places.SONG_FIELD, "1")):
            desktop.type_into(self.form, field, text)
        # "Arcade" is the second category, "Platformer" the 35th subcategory.
        self.choose_from_list(places.CATEGORY_LIST, (150, 200), 2)
        self.choose_from_list(places.SUBCATEGORY_LIST, (150, 300), 35)
        self.attach(places.ATTACH_DISK1, "one.d64")
        self.attach(places.ATTACH_DISK2, "two.D64")
        self.attach(places.ATTACH_SNAPSHOT, "game.vsf")

    def attach_tune_and_dismiss_the_message(self):
        """The tune has one song, so song number 1 is out of range: the
        message comes first, then song 0 plays."""
        self.attach(places.ATTACH_SID, "tune.sid")
        self.dismiss_message()

    def create_archive(self):
        desktop.close_with_keys(desktop.click_for_window("the message box", self.form, *places.CREATE_ARCHIVE,
                                                         places.MESSAGE_NAME), "Return")
        assert os.path.exists(self.archive)

    def close(self):
        assert desktop.end_with(self.program, self.form, lambda: desktop.request_close(self.form)) == 0


class Loader:
    """Corvinel beside Cratewright, as the build puts them, with a stand-in
    emulator that writes down its folder and arguments."""

    def __init__(self, run, app, corvinel):
        self.app = app
        self.record = os.path.join(run.work, "x64-record.txt")
        self.output = os.path.join(run.work, "loader-output.txt")
        shutil.copy2(corvinel, os.path.join(app, "Corvinel"))
        with open(os.path.join(app, "x64.exe"), "w") as stand_in:
            stand_in.write('#!/bin/sh\n{ pwd; for a in "$@"; do printf "%%s\\n" "$a"; done; } > "%s.part"\n'
                           'mv "%s.part" "%s"\n' % (self.record, self.record, self.record))
        os.chmod(os.path.join(app, "x64.exe"), 0o755)
        self.program = run.start(os.path.join(app, "Corvinel"), "loader-output.txt", "loader.raw")
        self.window = desktop.wait_for_window("the loader window", "^Corvinel$")
        desktop.wait_for("the first frames", lambda: desktop.window_pixel(self.window, 5, 605) != BLACK)

    def load_the_archive(self):
        """Picks the archive Cratewright made in Corvinel's file dialog."""
        # The dialog is named like the window.
        dialog = desktop.click_for_window("the file dialog", self.window, 80, 690, "^Corvinel$")
        # It opens beside the games/ that Cratewright filled: the archive is
        # the only row of games/Arcade/Platformer/, each folder the only row of
        # the one before it.
        for _ in range(3):
            desktop.open_first_folder(dialog)
        desktop.pick_first_file(dialog)

    def start_the_emulator(self):
        """Clicks the joystick; the stand-in's record: its folder, then its
        arguments. Corvinel prints the command line first."""
        loaded = len(desktop.read_text(self.output).splitlines())
        desktop.click_and_wait("the command line", self.window, 870, 690,
                               lambda: len(desktop.read_text(self.output).splitlines()) > loaded)
        desktop.wait_for("the emulator's record", lambda: os.path.exists(self.record))
        return desktop.read_text(self.record).splitlines()

    def close(self):
        assert desktop.end_with(self.program, self.window, lambda: desktop.press(self.window, "Escape")) == 0


def packs_a_game_then_resets_the_form_and_closes_with_code_zero(run, cratewright, corvinel):
    packer = Packer(run, cratewright)
    packer.start()
    form = packer.form
    # A fixed 330 x 660 client area, centred, with a close box only.
    x, y, w, h = desktop.geometry(form)
    screen_w, screen_h = desktop.screen_size()
    assert (w, h) == (330, 660), (w, h)
    assert (x, y) == ((screen_w - 330) // 2, (screen_h - 660) // 2), (x, y)
    hints = desktop.property_text(form, "WM_NORMAL_HINTS") + desktop.property_text(form, "_MOTIF_WM_HINTS")
    assert "minimum size: 330 by 660" in hints, hints
    assert "maximum size: 330 by 660" in hints, hints
    # Title bar, border and window menu; move and close.
    assert "= 0x3, 0x24, 0x1a" in hints, hints
    # The window carries the program's own icon.
    icon_size = subprocess.run(["identify", "-format", "%w x %h", ICON], check=True, capture_output=True,
                               text=True, timeout=desktop.DEADLINE).stdout
    assert "Icon (%s)" % icon_size in desktop.property_text(form, "_NET_WM_ICON")

    packer.fill_form()

    # Black once the canvas has had its first paint, which a loaded machine may delay.
    desktop.wait_for("the black canvas", lambda: packer.canvas_pixel(10, 10) == BLACK)
    packer.attach(places.ATTACH_COVER, "cover.png")
    desktop.wait_for("the red cover", lambda: packer.canvas_pixel(10, 10) == RED)
    shot = desktop.window_shot(form)
    for point, colour in (((159, 99), RED), ((160, 99), BLACK), ((159, 100), BLACK), ((319, 199), BLACK)):
        at = (places.CANVAS[0] + point[0], places.CANVAS[1] + point[1])
        assert shot.getpixel(at) == colour, (point, shot.getpixel(at))

    audio = packer.audio
    silent_so_far = os.path.getsize(audio) if os.path.exists(audio) else 0
    assert not (os.path.exists(audio) and sound_after(audio, 0))
    packer.attach_tune_and_dismiss_the_message()
    desktop.wait_for("the tune", lambda: os.path.exists(audio) and sound_after(audio, silent_so_far))

    packer.create_archive()
    # The button keeps the keyboard focus across the message: space presses it again.
    os.remove(packer.archive)

    desktop.press(form, "space")
    desktop.close_with_keys(desktop.wait_for_window("the message box", places.MESSAGE_NAME), "Return")
    assert os.path.exists(packer.archive)
    assert not os.path.exists(os.path.join(packer.app, "Foo Bar.ini"))
    with zipfile.ZipFile(packer.archive) as z:
        assert z.testzip() is None
        assert z.namelist() == ["Foo Bar.ini", "Foo Bar [1].d64", "Foo Bar [2].d64", "Foo Bar.vsf",
                                "Foo Bar.png", "Foo Bar.sid"], z.namelist()
        assert z.read("Foo Bar.ini") == (b"Title=Foo Bar\r\nYear=1987\r\nCompany=Elite\r\nCategory=Arcade\r\n"
                                         b"SubCategory=Platformer\r\nTrainer=+2\r\nDisks=2\r\nSID=0\r\n"
                                         b"Load=VSF\r\n"), z.read("Foo Bar.ini")
        for entry, name in (("Foo Bar [1].d64", "one.d64"), ("Foo Bar [2].d64", "two.D64"),
                            ("Foo Bar.vsf", "game.vsf"), ("Foo Bar.png", "cover.png"), ("Foo Bar.sid", "tune.sid")):
            assert z.read(entry) == desktop.read_bytes(os.path.join(packer.files, name)), entry
    subprocess.run(["unzip", "-tq", packer.archive], check=True, capture_output=True, timeout=desktop.DEADLINE)

    desktop.click_and_wait("the black canvas", form, *places.RESET_ALL, lambda: packer.canvas_pixel(10, 10) == BLACK)
    reset_at = os.path.getsize(audio)
    desktop.wait_for("the tune to stop", lambda: silent_tail(audio, reset_at))

    # Every field and list is empty again: nothing darker than the white inside.
    def not_empty():
        shot = desktop.window_shot(form)
        return [(x, y) for x, y, w, h in places.FIELDS_AND_LISTS + places.ATTACHED_NAMES
                if desktop.grey_levels(shot, (x + 4, y + 4, x + w - 4, y + h - 4))[0] != 255]
    desktop.wait_for("the fields to empty", lambda: not not_empty())

    packer.close()


def ends_with_code_zero_when_asked_to_terminate(run, cratewright, corvinel):
    packer = Packer(run, cratewright)
    packer.start()
    packer.program.send_signal(signal.SIGTERM)
    assert packer.program.wait(timeout=desktop.DEADLINE) == 0


def archive_loads_in_corvinel_and_starts_the_emulator_on_its_snapshot(run, cratewright, corvinel):
    """The archive just made, opened in the real Corvinel."""
    packer = Packer(run, cratewright)
    packer.start()
    packer.fill_form()
    packer.attach(places.ATTACH_COVER, "cover.png")
    packer.attach_tune_and_dismiss_the_message()
    packer.create_archive()
    packer.close()

    loader = Loader(run, packer.app, corvinel)
    window = loader.window
    loader.load_the_archive()

    # The cover at three times its size about the scene's centre.
    desktop.wait_for("the cover", lambda: desktop.window_pixel(window, 480, 300) == RED)
    shot = desktop.window_shot(window)
    for point, red in (((240, 150), True), ((719, 449), True), ((239, 300), False), ((720, 300), False)):
        assert (shot.getpixel(point) == RED) == red, point
    # Three information lines, not only the middle one: white above and below it.
    assert desktop.grey_levels(shot, (140, 612, 820, 678))[1] == 255
    assert desktop.grey_levels(shot, (140, 696, 820, 758))[1] == 255

    temp = os.path.join(packer.app, "temp")
    assert desktop.read_bytes(os.path.join(temp, "Foo Bar [1].d64")) == b"disk one"
    assert desktop.read_bytes(os.path.join(temp, "Foo Bar [2].d64")) == b"DISK TWO"
    assert desktop.read_bytes(os.path.join(temp, "Foo Bar.vsf")) == b"VICE snapshot"

    # The joystick starts the emulator on the extracted snapshot.
    assert loader.start_the_emulator() == [packer.app, "-autostart", "temp/Foo Bar.vsf"]
    loader.close()


def disk_only_archive_starts_the_emulator_on_its_disk_in_corvinel(run, cratewright, corvinel):
    """A game packed from one disk and no snapshot, walked with the pointer:
    the disk picked from the file dialog's list, where a decoy that the disk
    filter hides would come first, the message box closed by its OK button;
    then opened in Corvinel, whose joystick starts the emulator on the disk."""
    packer = Packer(run, cratewright)
    # Named in capitals, so its entry keeps "D64" while Corvinel asks for ".d64".
    image = b"C64 disk image " + bytes(range(256)) * 4
    with open(os.path.join(packer.app, "FOO.D64"), "wb") as disk:
        disk.write(image)
    with open(os.path.join(packer.app, "A decoy.vsf"), "wb") as decoy:
        decoy.write(b"VICE snapshot, not a disk")
    packer.start()
    form = packer.form

    def shows_dark(box):
        """Something dark inside the field: its cursor, or the name it shows."""
        x, y, w, h = box
        return desktop.grey_levels(desktop.window_shot(form), (x + 4, y + 4, x + w - 4, y + h - 4))[0] < 128

    for field, text in ((places.TITLE_FIELD, "Foo"), (places.DISKS_FIELD, "1")):
        desktop.click_in(form, *places.centre(field))
        desktop.wait_for("the cursor in the field at %d,%d" % field[:2], lambda: shows_dark(field))
        desktop.wait_for_keyboard(form)
        desktop.type_text(text)
    packer.choose_from_list(places.CATEGORY_LIST, (150, 200), 2)
    packer.choose_from_list(places.SUBCATEGORY_LIST, (150, 300), 35)

    desktop.click_in(form, *places.ATTACH_DISK1)
    desktop.pick_first_file(desktop.wait_for_window("the file dialog", places.DIALOG_NAME))
    desktop.wait_for("the disk's name on the form", lambda: shows_dark(places.ATTACHED_NAMES[2]))

    desktop.click_in(form, *places.CREATE_ARCHIVE)
    box = desktop.wait_for_window("the message box", places.MESSAGE_NAME)
    archive = os.path.join(packer.app, "games", "Arcade", "Platformer", "Foo.zip")
    assert os.path.exists(archive)
    desktop.click_ok(box)
    with zipfile.ZipFile(archive) as z:
        assert z.testzip() is None
        assert z.namelist() == ["Foo.ini", "Foo.D64"], z.namelist()
        assert z.read("Foo.ini") == (b"Title=Foo\r\nYear=\r\nCompany=\r\nCategory=Arcade\r\n"
                                     b"SubCategory=Platformer\r\nTrainer=\r\nDisks=1\r\nSID=0\r\n"
                                     b"Load=D64\r\n"), z.read("Foo.ini")
        assert z.read("Foo.D64") == image
    packer.close()

    loader = Loader(run, packer.app, corvinel)
    loader.load_the_archive()
    extracted = os.path.join(packer.app, "temp", "Foo.d64")
    desktop.wait_for("the extracted disk",
                     lambda: os.path.exists(extracted) and desktop.read_bytes(extracted) == image)
    assert loader.start_the_emulator() == [packer.app, "-autostart", "temp/Foo.d64"]
    assert desktop.read_text(loader.output).splitlines()[-1] == 'x64.exe -autostart "temp\\Foo.d64"'
    assert desktop.read_bytes(extracted) == image
    loader.close()


CASES = {case.__name__: case for case in (packs_a_game_then_resets_the_form_and_closes_with_code_zero,
                                          ends_with_code_zero_when_asked_to_terminate,
                                          archive_loads_in_corvinel_and_starts_the_emulator_on_its_snapshot,
                                          disk_only_archive_starts_the_emulator_on_its_disk_in_corvinel)}


def main():
    case, cratewright, corvinel = sys.argv[1:4]
    with desktop.ProgramRun("cratewright_gui_") as run:
        CASES[case](run, cratewright, corvinel)
    print("ok")


if __name__ == "__main__":
    main()
