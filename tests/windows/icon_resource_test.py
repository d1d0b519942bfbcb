#!/usr/bin/env python3
"""The executable carries the program's icon: its first RT_GROUP_ICON lists an image of each size the
.ico file holds, and each listed RT_ICON resource is byte for byte that image of the .ico.

    icon_resource_test.py EXE ICO
"""
import struct
import sys

RT_ICON, RT_GROUP_ICON = 3, 14


def fail(message):
    sys.exit(f"FAIL: {message}")


def resources(pe):
    """{type id: {name id: data}} from the PE's resource directory (first language of each)."""
    pe_offset = struct.unpack_from("<I", pe, 0x3C)[0]
    if pe[pe_offset:pe_offset + 4] != b"PE\0\0":
        fail("not a PE file")
    sections, optional_size = struct.unpack_from("<H12xH", pe, pe_offset + 6)
    optional = pe_offset + 24
    magic = struct.unpack_from("<H", pe, optional)[0]
    directories = optional + (96 if magic == 0x10B else 112)
    resource_rva = struct.unpack_from("<I", pe, directories + 2 * 8)[0]
    if not resource_rva:
        fail("the executable has no resource directory")
    table = optional + optional_size
    spans = [struct.unpack_from("<8xIII I", pe, table + 40 * i) for i in range(sections)]

    def offset(rva):
        for size, address, raw_size, raw in spans:
            if address <= rva < address + max(size, raw_size):
                return raw + rva - address
        fail(f"RVA 0x{rva:x} lies in no section")

    base = offset(resource_rva)

    def entries(directory):
        named, ids = struct.unpack_from("<12xHH", pe, base + directory)
        for i in range(named + ids):
            name, target = struct.unpack_from("<II", pe, base + directory + 16 + 8 * i)
            yield name, target

    found = {}
    for kind, types in entries(0):
        for name, names in entries(types & 0x7FFFFFFF):
            _, language = next(entries(names & 0x7FFFFFFF))
            rva, size = struct.unpack_from("<II", pe, base + language)
            found.setdefault(kind, {})[name] = pe[offset(rva):offset(rva) + size]
    return found


exe, ico = open(sys.argv[1], "rb").read(), open(sys.argv[2], "rb").read()
found = resources(exe)
groups = found.get(RT_GROUP_ICON)
if not groups:
    fail(f"no RT_GROUP_ICON resource (resource types: {sorted(found)})")
group = groups[min(groups)]
listed = {}
for i in range(struct.unpack_from("<4xH", group)[0]):
    width, height, _, _, _, _, _, identifier = struct.unpack_from("<BBBBHHIH", group, 6 + 14 * i)
    listed[(width or 256, height or 256)] = found.get(RT_ICON, {}).get(identifier)

for i in range(struct.unpack_from("<4xH", ico)[0]):
    width, height, _, _, _, _, size, start = struct.unpack_from("<BBBBHHII", ico, 6 + 16 * i)
    key = (width or 256, height or 256)
    if key not in listed:
        fail(f"the icon group lists no {key[0]}x{key[1]} image (it lists {sorted(listed)})")
    if listed[key] != ico[start:start + size]:
        fail(f"the {key[0]}x{key[1]} RT_ICON resource is not the .ico's image")
print(f"icon group with {', '.join(f'{w}x{h}' for w, h in sorted(listed))}")
