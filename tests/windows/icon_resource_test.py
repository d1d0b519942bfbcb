#!/usr/bin/env python3
"""The executable carries the program's icon: its first RT_GROUP_ICON lists an image of each size the
.ico file holds, and each listed RT_ICON resource is byte for byte that image of the .ico.

    icon_resource_test.py EXE ICO
"""
import struct
import sys

from pe_resources import fail, resources

RT_ICON, RT_GROUP_ICON = 3, 14


ico = open(sys.argv[2], "rb").read()
found = resources(sys.argv[1])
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
