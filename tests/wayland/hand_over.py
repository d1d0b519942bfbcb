#!/usr/bin/env python3
"""Connects to a compositor's socket and runs a program with the connection handed over in
WAYLAND_SOCKET, as a compositor or launcher hands one to a client it starts.

    hand_over.py SOCKET-PATH PROGRAM [ARGS...]   (execs PROGRAM in its own place)
"""
import os
import socket
import sys

connection = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
connection.connect(sys.argv[1])
fd = connection.detach()
os.set_inheritable(fd, True)
os.environ["WAYLAND_SOCKET"] = str(fd)
os.execv(sys.argv[2], sys.argv[2:])
