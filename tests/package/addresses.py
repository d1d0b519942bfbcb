#!/usr/bin/env python3
"""What a release ships names no web or mail address that does not exist: none on the names RFC 2606 and
RFC 6761 keep for examples (example.org, .example, .test, .localhost), and no web address under .invalid.
The one mail address allowed there is the maintainer's under .invalid, which says at a glance that the
project has none (docs/releasing.md). Reads every text file under the folders and zips it is given.

  addresses.py PATH...   (folders, files, .zip archives)"""
import os
import re
import sys
import zipfile

PLACEHOLDER = re.compile(r"(^|\.)(example\.(org|com|net)|example|test|localhost)$", re.I)
URL = re.compile(r"\b(?:https?|ftp)://([A-Za-z0-9.-]+)")
MAIL = re.compile(r"\b[A-Za-z0-9._%+-]+@([A-Za-z0-9-]+(?:\.[A-Za-z0-9-]+)+)")


def texts(path):
    if os.path.isdir(path):
        for folder, _, names in os.walk(path):
            for name in sorted(names):
                yield from texts(os.path.join(folder, name))
    elif zipfile.is_zipfile(path) and not path.endswith((".exe", ".wasm")):
        with zipfile.ZipFile(path) as archive:
            for name in archive.namelist():
                yield f"{path}:{name}", archive.read(name)
    else:
        with open(path, "rb") as data:
            yield path, data.read()


problems = []
count = 0
for argument in sys.argv[1:]:
    for name, data in texts(argument):
        if b"\0" in data:
            continue
        count += 1
        text = data.decode("utf-8", errors="replace")
        for host in URL.findall(text):
            if PLACEHOLDER.search(host) or host.lower().endswith(".invalid"):
                problems.append(f"{name} names the web address of {host}, which does not exist")
        for host in MAIL.findall(text):
            if PLACEHOLDER.search(host):
                problems.append(f"{name} names a mail address at {host}, which does not exist")
for problem in problems:
    print(f"FAIL: {problem}", file=sys.stderr)
if problems or not count:
    sys.exit(1)
print(f"{count} text files name no address that does not exist")
