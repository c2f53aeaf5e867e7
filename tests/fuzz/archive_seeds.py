"""Writes a few small game archives named game.zip's way as fuzzing seeds.

usage: archive_seeds.py CORPUS_FOLDER
"""
import os
import sys
import zipfile

RESOURCES = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "resources")


def picture(*path):
    with open(os.path.join(RESOURCES, *path), "rb") as file:
        return file.read()


SEEDS = {
    "one_disk": [("game.ini", b"Title=game\r\nDisks=1\r\nSID=0\r\nLoad=D64\r\n"), ("game.d64", b"disk")],
    "two_disks": [
        ("game.ini", b"Disks=2\r\nLoad=VSF\r\nTrueDrive=yes\r\n"),
        ("game [1].d64", b"first"),
        ("game [2].d64", b"second"),
        ("game.vsf", b"snapshot"),
    ],
    "escape": [("game.ini", b"Load=d64/../../x\r\n"), ("game.d64/../../x", b"hostile")],
    "cover_and_tune": [("game.ini", b"Load=prg\r\n"), ("game.png", b"\x89PNG\r\n\x1a\n"), ("game.sid", b"PSID")],
    # The program's own small pictures as covers.
    "raster_bar_cover": [("game.ini", b"Load=d64\r\n"), ("game.png", picture("pictures", "rasterbar.png"))],
    "icon_cover": [("game.ini", b"Load=d64\r\n"), ("game.png", picture("icons", "corvinel.png"))],
}


def main():
    folder = sys.argv[1]
    os.makedirs(folder, exist_ok=True)
    for name, entries in SEEDS.items():
        for method, suffix in ((zipfile.ZIP_STORED, "stored"), (zipfile.ZIP_DEFLATED, "deflated")):
            with zipfile.ZipFile(os.path.join(folder, f"{name}_{suffix}.zip"), "w", method) as archive:
                for entry, data in entries:
                    archive.writestr(entry, data)


main()
