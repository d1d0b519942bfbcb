#!/usr/bin/env python3
"""A Unix socket that accepts every connection and never answers, as a stuck compositor would look.

    silent_listener.py PATH   (runs until killed; PATH exists once it listens)
"""
import os
import socket
import sys

path = sys.argv[1]
server = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
server.bind(path + ".new")
server.listen(8)
os.rename(path + ".new", path)
held = []
while True:
    connection, _ = server.accept()
    held.append(connection)  # kept open, never read or written
