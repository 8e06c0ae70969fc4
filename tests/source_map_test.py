#!/usr/bin/env python3
"""The README's map of src/ ("Where things are") against the code.

Each folder's paragraph names the folders of ours it may include; every #include "x/..." of a
file in src/FOLDER must name FOLDER itself or one of those. Every folder of src/ has its
paragraph, and every file the map places in a folder (a name in backquotes with an underscore,
or ending in .h or .cpp) is there. Run with the source folder as its argument; with --self-test,
checks that a map and a tree that disagree are caught.
"""
import os
import re
import sys
import tempfile

INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.M)
PARAGRAPH = re.compile(r"\*\*`src/([a-z0-9_]+)`\*\*,\s*includes\s+(.*?)\.\s", re.S)
NAMED = re.compile(r"`([A-Za-z0-9_.]+)`")


def map_of(readme_text):
    """{folder: (allowed folders, paragraph text)} from the README's section."""
    start = readme_text.index("## Where things are")
    end = readme_text.find("\n## ", start + 1)
    section = readme_text[start : end if end != -1 else len(readme_text)]
    paragraphs = re.split(r"\n\s*\n", section)
    layers = {}
    for paragraph in paragraphs:
        match = PARAGRAPH.search(paragraph)
        if not match:
            continue
        folder, includes = match.group(1), match.group(2)
        allowed = set(NAMED.findall(includes)) if "nothing of ours" not in includes else set()
        layers[folder] = (allowed, paragraph)
    return layers


def problems(source):
    with open(os.path.join(source, "README.md"), encoding="utf-8") as readme:
        layers = map_of(readme.read())
    src = os.path.join(source, "src")
    folders = sorted(
        name for name in os.listdir(src) if os.path.isdir(os.path.join(src, name))
    )
    found = []
    for folder in folders:
        if folder not in layers:
            found.append(f"src/{folder} has no paragraph in the README's map")
    for folder, (allowed, paragraph) in sorted(layers.items()):
        path = os.path.join(src, folder)
        if not os.path.isdir(path):
            found.append(f"the README's map names src/{folder}, which does not exist")
            continue
        for other in sorted(allowed):
            if other not in folders:
                found.append(f"src/{folder} may include src/{other}, which does not exist")
        files = sorted(os.listdir(path))
        stems = {os.path.splitext(name)[0] for name in files} | set(files)
        for name in files:
            if not name.endswith((".h", ".cpp")):
                continue
            with open(os.path.join(path, name), encoding="utf-8", errors="replace") as code:
                for included in INCLUDE.findall(code.read()):
                    top = included.split("/")[0] if "/" in included else None
                    if top in folders and top != folder and top not in allowed:
                        found.append(
                            f"src/{folder}/{name} includes {included}, but the README's map "
                            f"lets src/{folder} include only {', '.join(sorted(allowed)) or 'nothing of ours'}"
                        )
        named = NAMED.findall(paragraph)
        for name in sorted(set(named)):
            is_file_name = name.endswith((".h", ".cpp")) or (
                "_" in name and name == name.lower() and not name.startswith("_")
            )
            if is_file_name and name not in stems:
                found.append(f"the README's map places {name} in src/{folder}, which has no such file")
    return found


def self_test():
    readme = (
        "# x\n\n## Where things are\n\n"
        "**`src/util`**, includes nothing of ours. Text (`text.h`) and `flat_index`.\n\n"
        "**`src/core`**, includes `util`. The run (`core_run`).\n\n"
        "## Next\n"
    )
    cases = [
        # (files {path: text}, expected fragments of the problems found; none when empty)
        ({"src/util/text.h": "", "src/util/flat_index.h": "", "src/core/core_run.cpp":
          '#include "util/text.h"\n#include <vector>\n'}, []),
        ({"src/util/text.h": '#include "core/core_run.h"\n', "src/util/flat_index.h": "",
          "src/core/core_run.cpp": ""}, ["src/util/text.h includes core/core_run.h"]),
        ({"src/util/text.h": "", "src/core/flat_index.h": "", "src/core/core_run.cpp": ""},
         ["places flat_index in src/util"]),
        ({"src/util/text.h": "", "src/util/flat_index.h": "", "src/core/core_run.cpp": "",
          "src/extra/thing.h": ""}, ["src/extra has no paragraph"]),
    ]
    failures = 0
    for files, expected in cases:
        with tempfile.TemporaryDirectory() as root:
            with open(os.path.join(root, "README.md"), "w", encoding="utf-8") as out:
                out.write(readme)
            for path, text in files.items():
                os.makedirs(os.path.dirname(os.path.join(root, path)), exist_ok=True)
                with open(os.path.join(root, path), "w", encoding="utf-8") as out:
                    out.write(text)
            got = problems(root)
            ok = len(got) == len(expected) and all(
                any(fragment in problem for problem in got) for fragment in expected
            )
            if not ok:
                failures += 1
                print(f"self-test: expected {expected}, got {got}")
    return failures


def main():
    if len(sys.argv) == 2 and sys.argv[1] == "--self-test":
        return 1 if self_test() else 0
    if len(sys.argv) != 2:
        print("usage: source_map_test.py SOURCE_FOLDER | --self-test", file=sys.stderr)
        return 2
    found = problems(sys.argv[1])
    for problem in found:
        print(problem)
    return 1 if found else 0


if __name__ == "__main__":
    sys.exit(main())
