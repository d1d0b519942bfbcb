#!/usr/bin/python3
"""boxview.exe carries its version, as the file's properties show it: the VERSIONINFO resource's fixed
file and product versions and its string table (ProductName, ProductVersion, FileVersion,
FileDescription), read with pefile, match project(VERSION ... DESCRIPTION ...) in CMakeLists.txt.

    version_resource_test.py EXE CMAKELISTS
"""
import re
import sys

import pefile


def fail(message):
    sys.exit(f"FAIL: {message}")


def main(exe, cmakelists):
    project = re.search(r'^project\(boxview VERSION ([0-9.]+) DESCRIPTION "([^"]*)"', open(cmakelists).read(), re.M)
    if not project:
        fail(f"no project(boxview VERSION ... DESCRIPTION ...) in {cmakelists}")
    version, description = project.groups()
    numbers = [int(n) for n in version.split(".")] + [0] * (4 - len(version.split(".")))

    pe = pefile.PE(exe)
    if not hasattr(pe, "VS_FIXEDFILEINFO"):
        fail(f"{exe} has no version resource")
    fixed = pe.VS_FIXEDFILEINFO[0]
    for name in ("FileVersion", "ProductVersion"):
        high, low = getattr(fixed, name + "MS"), getattr(fixed, name + "LS")
        found = [high >> 16, high & 0xFFFF, low >> 16, low & 0xFFFF]
        if found != numbers:
            fail(f"the fixed {name} is {'.'.join(map(str, found))}, not {version}")

    strings = {}
    for info in pe.FileInfo[0] if pe.FileInfo else []:
        for table in getattr(info, "StringTable", []):
            strings.update({k.decode(): v.decode() for k, v in table.entries.items()})
    expected = {"ProductName": "boxview", "ProductVersion": version, "FileVersion": version,
                "FileDescription": description, "OriginalFilename": "boxview.exe"}
    for name, value in expected.items():
        if strings.get(name) != value:
            fail(f"{name} is {strings.get(name)!r}, not {value!r}")
    print(f"{exe}: " + ", ".join(f"{name}={strings[name]!r}" for name in expected))


if __name__ == "__main__":
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    main(*sys.argv[1:])
