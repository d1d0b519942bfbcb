#!/usr/bin/env python3
"""The README and docs/ stay true to the tree: every file or folder of the repository they name in backticks
or in a link exists, and every command they show exists with the options it is shown with.

  paths_test.py SOURCE_DIR

A name is taken for a path of the repository when its first part is one of the repository's own top-level
files or folders (`platform/winapi/wgl.cpp`, `scripts/release`); a bare file name with a source extension
(`wgl.cpp`) must be the name of some file of the repository. What the build makes (`build/boxview`, `dist/`)
and paths on an installed system (`/usr/bin/boxview`) are not checked. A command is a span or a line of a
code block starting with ./run, ./test or an executable of the repository: `./run --web`,
`bench/run-bench --rounds 9`; each --option it shows must appear in that script's text."""
import glob
import os
import re
import subprocess
import sys

root = os.path.abspath(sys.argv[1])
listing = subprocess.run(["git", "-c", "safe.directory=*", "-C", root, "ls-files"], capture_output=True, text=True)
if listing.returncode == 0:
    tracked = listing.stdout.split()
else:  # not a git checkout: the files of the tree, without what builds make
    tracked = [os.path.relpath(os.path.join(folder, name), root)
               for folder, folders, names in os.walk(root)
               if os.path.relpath(folder, root) == "."
               or not os.path.relpath(folder, root).startswith(("build", "dist", "."))
               for name in names]
top_level = {name.split("/")[0] for name in tracked}
basenames = {os.path.basename(name) for name in tracked}
SOURCE_EXTENSIONS = (".cpp", ".h", ".sh", ".py", ".cmake")
problems = []


def exists(path):
    path = path.rstrip("/")
    return bool(glob.glob(os.path.join(root, path))) if any(c in path for c in "*?[") \
        else os.path.lexists(os.path.join(root, path))


def check_command(words, where, alone_is_command):
    program = words[0]
    if len(words) == 1 and not alone_is_command and program not in ("./run", "./test"):
        return False
    if program in ("./run", "./test"):
        program = program[2:]
    elif program.split("/")[0] not in top_level or "/" not in program:
        return False
    path = os.path.join(root, program)
    if not os.path.isfile(path) or not (os.access(path, os.X_OK) or program.endswith(".py")):
        problems.append(f"{where}: the command `{' '.join(words)}`: {program} is not an executable of the repository")
        return True
    if program == "test":
        return True  # ./test passes its arguments to ctest
    text = open(path, encoding="utf-8", errors="replace").read()
    for word in words[1:]:
        option = re.match(r"(--?[A-Za-z][\w-]*)", word)
        if option and option.group(1) not in text:
            problems.append(f"{where}: the command `{' '.join(words)}`: {program} knows no option {option.group(1)}")
    return True


def check_name(name, where):
    words = name.split()
    if not words:
        return
    if check_command(words, where, False) or len(words) > 1:
        return
    if re.search(r"[<>$%\\]|\.\.\.", name) or name.startswith(("/", "~", "http")):
        return
    if "/" in name:
        if name.split("/")[0] in top_level and not exists(name):
            problems.append(f"{where}: `{name}` is not a file or folder of the repository")
    elif name.endswith(SOURCE_EXTENSIONS) and "*" not in name and name not in basenames:
        problems.append(f"{where}: `{name}` is the name of no file of the repository")


documents = [os.path.join(root, "README.md")] + sorted(glob.glob(os.path.join(root, "docs", "**", "*.md"),
                                                                 recursive=True))
for document in documents:
    relative = os.path.relpath(document, root)
    in_fence = False
    for number, line in enumerate(open(document, encoding="utf-8"), 1):
        where = f"{relative}:{number}"
        if line.lstrip().startswith("```"):
            in_fence = not in_fence
            continue
        if in_fence or line.startswith("    ") and not line.lstrip().startswith(("-", "|", "*")):
            command = line.split("#")[0].strip()
            if command:
                check_command(command.split(), where, True)
            continue
        for name in re.findall(r"`([^`]+)`", line):
            check_name(name.strip(), where)
        for target in re.findall(r"\]\(([^)\s]+)\)", line):
            if re.match(r"[a-z]+:", target) or target.startswith("#"):
                continue
            target = target.split("#")[0]
            if not os.path.lexists(os.path.join(os.path.dirname(document), target)):
                problems.append(f"{where}: the link ({target}) leads to no file")

for problem in problems:
    print(f"FAIL: {problem}", file=sys.stderr)
if problems:
    sys.exit(1)
print(f"PASS: the paths and commands of {len(documents)} documents exist")
