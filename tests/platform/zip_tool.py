#!/usr/bin/python3
"""Independent ZIP reader and fixture writer for the tests (Python's zipfile).

  zip_tool.py inspect ARCHIVE   prints the archive as the tests compare it
  zip_tool.py make KIND OUT     writes one fixture archive
"""
import struct
import sys
import zipfile

FIXTURE_DATE = (2001, 2, 3, 4, 5, 6)


def raw_name(info):
    # Without the UTF-8 flag zipfile decodes names as cp437, which maps all 256 bytes.
    return info.filename.encode("utf-8" if info.flag_bits & 0x800 else "cp437")


def inspect(path):
    with zipfile.ZipFile(path) as z, open(path, "rb") as f:
        print("archive", len(z.comment), z.testzip() or "-")
        for info in z.infolist():
            f.seek(info.header_offset)
            local = f.read(30)
            local_extra = struct.unpack("<H", local[28:30])[0]
            data = z.read(info)
            print("entry", raw_name(info).hex(), info.compress_type, info.flag_bits,
                  local_extra, len(info.extra), len(info.comment), info.internal_attr,
                  info.external_attr, *info.date_time, len(data), data.hex())


def patch(path, name, local_offset, central_offset, value, fmt):
    """Overwrites one field of the named entry in its local and central headers."""
    with open(path, "rb") as f:
        blob = bytearray(f.read())
    with zipfile.ZipFile(path) as z:
        info = z.getinfo(name)
    struct.pack_into(fmt, blob, info.header_offset + local_offset, value)
    at = blob.find(b"PK\x01\x02")
    while at >= 0:
        offset = struct.unpack_from("<I", blob, at + 42)[0]
        if offset == info.header_offset:
            struct.pack_into(fmt, blob, at + central_offset, value)
            break
        at = blob.find(b"PK\x01\x02", at + 4)
    with open(path, "wb") as f:
        f.write(blob)


def add(z, name, data, method=zipfile.ZIP_DEFLATED):
    z.writestr(zipfile.ZipInfo(name, FIXTURE_DATE), data, compress_type=method)


def make(kind, out):
    with zipfile.ZipFile(out, "w") as z:
        if kind == "basic":
            add(z, "Game.ini", b"Title=Game\r\nDisks=2\r\n")
            add(z, "Game.PNG", b"stored bytes", zipfile.ZIP_STORED)
            add(z, "sub/dir/Game.vsf", bytes(range(256)) * 40)
            add(z, "Caf?.ini", b"latin-1 name")
        elif kind == "badcrc":
            add(z, "Game.vsf", b"snapshot " * 20000)
        elif kind == "encrypted":
            add(z, "Game.vsf", b"secret")
        elif kind == "bomb":
            add(z, "Game.ini", bytes(8 * 1024 * 1024))
        elif kind == "lying":
            add(z, "Game.ini", bytes(8 * 1024 * 1024))
        elif kind == "truncated":
            add(z, "Game.ini", b"Title=Game\r\n")
        else:
            sys.exit("unknown fixture " + kind)
    if kind == "basic":
        # zipfile would set the UTF-8 flag for a non-ASCII name; we want the raw byte.
        with open(out, "rb") as f:
            blob = f.read()
        with open(out, "wb") as f:
            f.write(blob.replace(b"Caf?.ini", b"Caf\xe9.ini"))
    elif kind == "badcrc":
        patch(out, "Game.vsf", 14, 16, 0x12345678, "<I")
    elif kind == "encrypted":
        patch(out, "Game.vsf", 6, 8, 1, "<H")
    elif kind == "lying":
        patch(out, "Game.ini", 22, 24, 100, "<I")  # claims 100 bytes, inflates to 8 MB
    elif kind == "truncated":
        with open(out, "rb") as f:
            blob = f.read()
        with open(out, "wb") as f:
            f.write(blob[:-10])


if __name__ == "__main__":
    if sys.argv[1] == "inspect":
        inspect(sys.argv[2])
    else:
        make(sys.argv[2], sys.argv[3])
