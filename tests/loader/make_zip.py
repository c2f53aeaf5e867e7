"""Writes a test archive with Python's own ZIP writer, independent of ours.

usage: make_zip.py OUT.zip HEXNAME:SOURCE[:stored] ...
HEXNAME is the entry name's bytes in hex, stored as they are (8-bit names,
no UTF-8 flag), as the packer writes them.
"""
import sys
import zipfile


class RawNameInfo(zipfile.ZipInfo):
    def _encodeFilenameFlags(self):
        return self.filename.encode("latin-1"), self.flag_bits


def main():
    with zipfile.ZipFile(sys.argv[1], "w") as archive:
        for spec in sys.argv[2:]:
            parts = spec.split(":")
            name = bytes.fromhex(parts[0]).decode("latin-1")
            info = RawNameInfo(name, date_time=(2024, 5, 17, 12, 30, 0))
            info.compress_type = zipfile.ZIP_STORED if parts[2:] == ["stored"] else zipfile.ZIP_DEFLATED
            with open(parts[1], "rb") as source:
                archive.writestr(info, source.read())


main()
