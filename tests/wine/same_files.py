#!/usr/bin/env python3
"""same_files.py LEFT RIGHT [--with-output]: checks that two folders hold the same files,
byte for byte, apart from the dates the formats carry (a .DBF header's date of last update,
an .MDX header's two dates and each of its tags' date, an output file's `fecha`) and, in the generation record that
describes the tables, what names the run rather than the tables (its id and times, the
exchange file's path, the solution's time) and the tables' checksums, which take in their
dates. With --with-output, the folders must
also hold tables and an import's output file. Prints each difference; exits 1 if any."""
import os
import re
import sys

# Byte ranges that hold dates, by file extension.
DATES = {".dbf": [(1, 4)], ".mdx": [(1, 4), (44, 47)]}
# An .MDX's tags: how many (2 bytes at 28), the tag table (at 544, entries of 32 bytes that
# start with the page of the tag's header, 4 bytes), and the date in a tag's header (at 257);
# pages of 512 bytes.
MDX_TAGS_USED, MDX_TAG_TABLE, MDX_TAG_ENTRY, MDX_TAG_DATE, MDX_PAGE = 28, 544, 32, 257, 512


def mdx_tag_dates(data):
    if len(data) < MDX_TAG_TABLE:
        return []
    used = min(int.from_bytes(data[MDX_TAGS_USED:MDX_TAGS_USED + 2], "little"), 48)
    ranges = []
    for slot in range(used):
        entry = MDX_TAG_TABLE + slot * MDX_TAG_ENTRY
        page = int.from_bytes(data[entry:entry + 4], "little")
        ranges.append((page * MDX_PAGE + MDX_TAG_DATE, page * MDX_PAGE + MDX_TAG_DATE + 3))
    return ranges
FECHA = re.compile(rb'(\sfecha=")[^"]*(")')


def files(top):
    out = {}
    for folder, _, names in os.walk(top):
        for name in names:
            path = os.path.join(folder, name)
            out[os.path.relpath(path, top)] = path
    return out


# Fields of the generation record kept by name only, and those kept without their checksum.
GENERATION_RUN_FIELDS = {b"id", b"fecha", b"exportacion", b"archivo", b"soluc"}


def masked_generation(data):
    lines = []
    for line in data.split(b"\n"):
        fields = line.split(b"\t")
        if fields[0] in GENERATION_RUN_FIELDS:
            fields = fields[:1]
        elif fields[0] == b"tabla":
            fields = fields[:3]
        lines.append(b"\t".join(fields))
    return b"\n".join(lines)


def masked(path):
    data = bytearray(open(path, "rb").read())
    if os.path.basename(path) == ".transvelor-generation":
        return masked_generation(bytes(data).replace(b"\r\n", b"\n"))
    extension = os.path.splitext(path)[1].lower()
    ranges = DATES.get(extension, []) + (mdx_tag_dates(data) if extension == ".mdx" else [])
    for start, end in ranges:
        if start < len(data):
            data[start:end] = b"\0" * (min(end, len(data)) - start)
    if path.lower().endswith(".xml"):
        data = bytearray(FECHA.sub(rb"\1\2", bytes(data)))
    return bytes(data)


def main():
    left_top, right_top = sys.argv[1], sys.argv[2]
    left, right = files(left_top), files(right_top)
    faults = []
    for name in sorted(set(left) ^ set(right)):
        faults.append(f"only in {left_top if name in left else right_top}: {name}")
    for name in sorted(set(left) & set(right)):
        a, b = masked(left[name]), masked(right[name])
        if a != b:
            at = next((i for i in range(min(len(a), len(b))) if a[i] != b[i]), min(len(a), len(b)))
            faults.append(f"{name}: differs at byte {at} (sizes {len(a)} and {len(b)})")
    for fault in faults:
        print(fault)
    if not any(n.lower().endswith(".dbf") for n in left):
        faults.append("no tables to compare")
        print(faults[-1])
    if "--with-output" in sys.argv[3:] and not any(
            os.path.basename(n).startswith("ResultadoVelor") for n in left):
        faults.append("no output file to compare")
        print(faults[-1])
    print(f"{len(set(left) & set(right))} files compared, {len(faults)} differences")
    sys.exit(1 if faults else 0)


if __name__ == "__main__":
    main()
