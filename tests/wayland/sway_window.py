#!/usr/bin/env python3
"""Reads sway's tree (swaymsg -t get_tree) on stdin and prints a field of the window with the given title:
rect (the client area on the screen: x y width height), outer (what sway draws around it, title bar
included: x y width height), app_id or pid. Exits 1 when there is no such window.

usage: sway_window.py TITLE [rect|outer|app_id|pid]"""
import json
import sys


def windows(node):
    yield node
    for child in node.get("nodes", []) + node.get("floating_nodes", []):
        yield from windows(child)


def main():
    title, field = sys.argv[1], (sys.argv[2] if len(sys.argv) > 2 else "rect")
    for node in windows(json.load(sys.stdin)):
        if node.get("name") != title or node.get("type") not in ("con", "floating_con") or node.get("nodes"):
            continue
        r, w, d = node["rect"], node["window_rect"], node["deco_rect"]
        if field == "rect":
            print(r["x"] + w["x"], r["y"] + w["y"], w["width"], w["height"])
        elif field == "outer":
            print(r["x"], r["y"] - d["height"], r["width"], r["height"] + d["height"])
        else:
            print(node.get(field))
        return
    sys.exit(1)


if __name__ == "__main__":
    main()
