"""Corvinel opening a game archive and starting the emulator, end to end.

Runs the real program (copied into a scratch folder, which becomes its working
directory) beside a stand-in x64.exe that records its arguments, on the X
server in DISPLAY: clicks the floppy and cancels the real file dialog, clicks
again, types a name that is no file and then the archive's, checks stdout, ./temp/, the cover on screen
and the game's tune in SDL's disk audio file, then clicks the joystick and
checks the recorded arguments and that the tune went silent.

usage: corvinel_archive_gui_test.py PATH_TO_CORVINEL
"""
import io
import os
import shutil
import struct
import sys
import time
import zipfile

from PIL import Image

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from desktop import (ProgramRun, choose_typed_file, click_and_wait, click_for_window, close_with_keys,  # noqa: E402
                     end_with, keys, press, read_bytes, read_text, type_text, wait_for, wait_for_window,
                     window_pixel)

BYTES_PER_SECOND = 44100 * 2 * 2  # 16-bit stereo
GAME = "Test Game"
LEFT_COLOUR = (200, 40, 40)
RIGHT_COLOUR = (40, 60, 200)
FLOPPY = (80, 690)
JOYSTICK = (870, 690)


def tone_psid():
    """A one-song PSID whose init starts a steady 50% pulse at full sustain."""
    init = bytes([
        0xA9, 0x0F, 0x8D, 0x18, 0xD4,  # LDA #$0F / STA $D418  volume 15
        0xA9, 0x00, 0x8D, 0x05, 0xD4,  # LDA #$00 / STA $D405  attack 0, decay 0
        0xA9, 0xF0, 0x8D, 0x06, 0xD4,  # LDA #$F0 / STA $D406  sustain 15
        0xA9, 0x00, 0x8D, 0x02, 0xD4,  # LDA #$00 / STA $D402
        0xA9, 0x08, 0x8D, 0x03, 0xD4,  # LDA #$08 / STA $D403  pulse width $800
        0xA9, 0x00, 0x8D, 0x00, 0xD4,  # LDA #$00 / STA $D400
        0xA9, 0x10, 0x8D, 0x01, 0xD4,  # LDA #$10 / STA $D401  frequency $1000
        0xA9, 0x41, 0x8D, 0x04, 0xD4,  # LDA #$41 / STA $D404  pulse, gate on
        0x60,                          # RTS
    ])
    play = bytes([0x60])  # RTS
    header = struct.pack(">4sHHHHHHHI32s32s32sHBBH", b"PSID", 2, 0x7C, 0, 0x1000,
                         0x1000 + len(init), 1, 1, 0, b"Tone", b"Test", b"2026", 0, 0, 0, 0)
    return header + struct.pack("<H", 0x1000) + init + play


def cover_png():
    image = Image.new("RGB", (320, 200), LEFT_COLOUR)
    image.paste(RIGHT_COLOUR, (160, 0, 320, 200))
    data = io.BytesIO()
    image.save(data, "PNG")
    return data.getvalue()


def write_archive(path):
    settings = ("Title=Test Game\r\nYear=1986\r\nCompany=Test Soft\r\nCategory=Arcade\r\n"
                "SubCategory=Shooter\r\nTrainer=\r\nDisks=1\r\nSID=0\r\nLoad=D64\r\n")
    with zipfile.ZipFile(path, "w", zipfile.ZIP_DEFLATED) as archive:
        archive.writestr(GAME + ".ini", settings.encode("latin-1"))
        archive.writestr(GAME + ".d64", b"disk image " * 100)
        archive.writestr(GAME + ".png", cover_png())
        archive.writestr(GAME + ".sid", tone_psid())


def samples(path, start, end):
    with open(path, "rb") as audio:
        audio.seek(start)
        data = audio.read(end - start)
    data = data[:len(data) // 2 * 2]
    return struct.unpack("<%dh" % (len(data) // 2), data)


def is_steady_tone(values):
    # A pulse at a steady level has two values, far apart; music has many.
    distinct = set(values)
    return len(distinct) == 2 and max(distinct) - min(distinct) > 200


def main():
    corvinel = sys.argv[1]
    with ProgramRun("corvinel_archive_gui_", ["x64-record.txt"]) as run:
        work = run.work
        shutil.copy2(corvinel, os.path.join(work, "Corvinel"))
        record = os.path.join(work, "x64-record.txt")
        with open(os.path.join(work, "x64.exe"), "w") as stand_in:
            stand_in.write('#!/bin/sh\n{ pwd; for a in "$@"; do printf "%%s\\n" "$a"; done; } > "%s.tmp"\n'
                           'mv "%s.tmp" "%s"\n' % (record, record, record))
        os.chmod(os.path.join(work, "x64.exe"), 0o755)
        os.makedirs(os.path.join(work, "games"))
        archive = os.path.join(work, "games", GAME + ".zip")
        write_archive(archive)
        audio = os.path.join(work, "audio.raw")
        stdout_path = os.path.join(work, "stdout.txt")
        program = run.start(os.path.join(work, "Corvinel"), "stdout.txt", "audio.raw")

        def lines():
            return read_text(stdout_path).splitlines()

        window = wait_for_window("the loader window", "^Corvinel$")
        # The frame loop runs once the screen border shows.
        wait_for("the first frames", lambda: window_pixel(window, 5, 605) != (0, 0, 0))

        # Cancelled, the dialog reads nothing and the loader goes on.
        dialog = click_for_window("the file dialog", window, *FLOPPY, "^Corvinel$")
        close_with_keys(dialog, "Escape")
        assert program.poll() is None and lines() == [] and not os.path.exists(os.path.join(work, "temp"))

        # A typed name that is no file leaves the dialog open for another try:
        # the archive typed next loads.
        dialog = click_for_window("the file dialog", window, *FLOPPY, "^Corvinel$")
        press(dialog, "ctrl+a")
        type_text(os.path.join(work, "games", "No Such Game.zip"))
        keys("Return")
        choose_typed_file(dialog, archive)

        games = os.path.join(work, "games")
        wait_for("the path lines", lambda: len(lines()) >= 3)
        assert lines() == ["Path: " + games + "/", "File: " + GAME, games + "/" + GAME], lines()
        # The cover fills (0, 0)-(960, 600) at three times its size once the fade is done.
        wait_for("the cover on screen", lambda: window_pixel(window, 240, 300) == LEFT_COLOUR
                 and window_pixel(window, 720, 300) == RIGHT_COLOUR)
        # A game on screen is loaded: its image is extracted.
        assert os.listdir(os.path.join(work, "temp")) == [GAME + ".d64"]
        assert read_bytes(os.path.join(work, "temp", GAME + ".d64")) == b"disk image " * 100

        # The game's stream started afresh; its latest quarter second is the steady tone.
        def tone_playing():
            size = os.path.getsize(audio)
            return size > BYTES_PER_SECOND and is_steady_tone(
                samples(audio, size - BYTES_PER_SECOND // 4, size))
        wait_for("the game's tune in the audio file", tone_playing)

        # The joystick's click prints the command line, then starts the emulator.
        click_and_wait("the command line", window, *JOYSTICK, lambda: len(lines()) >= 4)
        wait_for("the emulator's record", lambda: os.path.exists(record))
        assert read_text(record).splitlines() == [work, "-autostart", "temp/" + GAME + ".d64"]
        assert lines()[3:] == ['x64.exe -autostart "temp\\' + GAME + '.d64"'], lines()

        # Silent: the stream no longer grows, or what it adds is all zero.
        def silent():
            first = os.path.getsize(audio)
            time.sleep(0.3)
            size = os.path.getsize(audio)
            if size == first:
                return True
            return size - first >= 4096 and not any(samples(audio, size - 4096, size))
        wait_for("the tune to go silent", silent)

        assert end_with(program, window, lambda: press(window, "Escape")) == 0
    print("ok")


if __name__ == "__main__":
    main()
