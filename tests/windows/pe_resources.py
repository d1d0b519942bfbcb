"""The resources of a PE executable, read from the file itself (no Wine needed), for the resource tests."""
import struct
import sys


def fail(message):
    sys.exit(f"FAIL: {message}")


def resources(path):
    """{type id: {name id: data}} from the PE file's resource directory (first language of each)."""
    pe = open(path, "rb").read()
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
