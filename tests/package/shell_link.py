#!/usr/bin/python3
"""Prints what a Windows shortcut (.lnk, the Shell Link binary format) points at, one field a line:

    target=C:\\Program Files\\boxview\\boxview.exe
    icon=C:\\Program Files\\boxview\\boxview.exe,0

The target is the LinkInfo's local base path (with its common path suffix); the icon is the IconLocation
string with the header's icon index, or empty when the shortcut names no icon.

    shell_link.py LNK
"""
import struct
import sys

HAS_ID_LIST, HAS_LINK_INFO, HAS_NAME, HAS_RELATIVE_PATH, HAS_WORKING_DIR, HAS_ARGUMENTS, HAS_ICON, IS_UNICODE = (
    1 << n for n in range(8))
LINK_CLSID = bytes.fromhex("0114020000000000c000000000000046")


def c_string(data, offset):
    return data[offset:data.index(b"\0", offset)].decode("latin-1")


def main(path):
    data = open(path, "rb").read()
    if len(data) < 0x4C or struct.unpack_from("<I", data)[0] != 0x4C or data[4:20] != LINK_CLSID:
        sys.exit(f"{path}: not a shell link")
    flags, = struct.unpack_from("<I", data, 0x14)
    icon_index, = struct.unpack_from("<i", data, 0x38)
    offset = 0x4C
    if flags & HAS_ID_LIST:
        offset += 2 + struct.unpack_from("<H", data, offset)[0]
    target = ""
    if flags & HAS_LINK_INFO:
        size, header_size, info_flags, _, base_offset, _, suffix_offset = struct.unpack_from("<7I", data, offset)
        if info_flags & 1:  # VolumeIDAndLocalBasePath
            target = c_string(data, offset + base_offset) + c_string(data, offset + suffix_offset)
        offset += size
    strings = {}
    for flag in (HAS_NAME, HAS_RELATIVE_PATH, HAS_WORKING_DIR, HAS_ARGUMENTS, HAS_ICON):
        if flags & flag:
            count, = struct.unpack_from("<H", data, offset)
            offset += 2
            width = 2 if flags & IS_UNICODE else 1
            raw = data[offset:offset + count * width]
            # Some writers count a terminating NUL too.
            strings[flag] = raw.decode("utf-16-le" if width == 2 else "latin-1").split("\0")[0]
            offset += count * width
    print(f"target={target}")
    print(f"icon={strings[HAS_ICON]},{icon_index}" if HAS_ICON in strings else "icon=")


if __name__ == "__main__":
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    main(sys.argv[1])
