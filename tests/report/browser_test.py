"""The report pages in a real browser. Runs the round trip (export, the stand-in solver,
import) with `--report FILE.html`, checks each page with a strict HTML5 parser (html5lib),
renders it in headless Chromium and reads the rendered page's DOM: every teacher's, group's
and room's grid is there with the right number of lessons, counted apart from the
program (from the work tables and SOLUC read with dbfread, and the result file read as
XML); the lessons marked as having lost a key or a room are exactly those the list at the
top links to, and exactly those the result file gives without them; names are text.

usage: browser_test.py --bin DIR --source DIR --work DIR --case CASE
  sample          the sample school
  larger          a made-up school of ordinary size (make-school --scale 1)
  hostile         the sample school with names that hold markup, quotes, & and control
                  characters, lessons that lost their group, subject, slot or room
  export_changes  an export whose codes now name other keys, as a table
"""
import argparse
import html
import html.parser
import shutil
import subprocess
import sys
import re
import tempfile
import xml.etree.ElementTree as ET
from pathlib import Path

import html5lib
from dbfread import DBF

CHROMIUM_FLAGS = ["--headless", "--no-sandbox", "--disable-gpu", "--disable-quic",
                  "--no-first-run", "--disable-background-networking",
                  "--disable-component-update", "--disable-sync"]


def fail(message):
    print("FAIL: " + message)
    sys.exit(1)


def check(condition, message):
    if not condition:
        fail(message)


def run(*command):
    result = subprocess.run([str(c) for c in command], capture_output=True, text=True)
    if result.returncode != 0:
        fail(f"{' '.join(map(str, command))} ended with {result.returncode}:\n"
             f"{result.stdout}\n{result.stderr}")
    return result.stdout


# --- The page, strictly parsed and rendered --------------------------------------------

def strict_parse(page):
    parser = html5lib.HTMLParser(strict=True)
    try:
        parser.parse(page.read_bytes())
    except Exception as error:  # html5lib raises ParseError with the first error
        fail(f"{page.name}: not valid HTML5: {error} {parser.errors[:3]}")


def rendered_dom(page, work):
    """The DOM of the page as Chromium renders it (serialized by Chromium)."""
    profile = Path(tempfile.mkdtemp(prefix="profile-", dir=work))
    try:
        result = subprocess.run(
            ["chromium", *CHROMIUM_FLAGS, f"--user-data-dir={profile}", "--dump-dom",
             page.resolve().as_uri()],
            capture_output=True, text=True, timeout=300)
    finally:
        shutil.rmtree(profile, ignore_errors=True)
    check(result.returncode == 0 and "<html" in result.stdout,
          f"chromium did not render {page.name}: {result.returncode} {result.stderr[-2000:]}")
    return result.stdout


class Node:
    def __init__(self, tag, attrs, parent):
        self.tag, self.attrs, self.parent, self.children = tag, dict(attrs), parent, []

    def classes(self):
        return (self.attrs.get("class") or "").split()

    def text(self):
        return "".join(c if isinstance(c, str) else c.text() for c in self.children)

    def walk(self):
        yield self
        for child in self.children:
            if isinstance(child, Node):
                yield from child.walk()

    def find_all(self, tag=None, cls=None):
        return [n for n in self.walk()
                if (tag is None or n.tag == tag) and (cls is None or cls in n.classes())]


VOID = {"br", "meta", "link", "img", "input", "hr", "col", "wbr"}


class DomReader(html.parser.HTMLParser):
    """Chromium's serialization back into a tree (it writes every end tag)."""

    def __init__(self):
        super().__init__(convert_charrefs=True)
        self.root = Node("#document", {}, None)
        self.current = self.root

    def handle_starttag(self, tag, attrs):
        node = Node(tag, attrs, self.current)
        self.current.children.append(node)
        if tag not in VOID:
            self.current = node

    def handle_endtag(self, tag):
        node = self.current
        while node is not None and node.tag != tag:
            node = node.parent
        if node is not None and node.parent is not None:
            self.current = node.parent

    def handle_data(self, data):
        self.current.children.append(data)


def read_dom(text):
    reader = DomReader()
    reader.feed(text)
    reader.close()
    return reader.root


# --- What the page must show, read apart from the program ------------------------------

def table(work_folder, name):
    return list(DBF(str(work_folder / f"{name}.DBF"), encoding="cp1252", char_decode_errors="strict"))


def expected_timetable(folder):
    """Per teacher, group and room of the work tables (in table order), the lessons the
    result file holds and which of them lost a key or have no room."""
    work = folder / "QTEMP"
    teachers = table(work, "PROFT")
    groups = table(work, "GRUPOST")
    rooms = table(work, "AULAT")
    subjects = table(work, "ASIGNOMT")
    solution = table(work, "SOLUC")
    first_subject = {}
    for row in subjects:
        first_subject.setdefault(row["COD"], row)
    first_group = {}
    for index, row in enumerate(groups):
        first_group.setdefault(row["ABREV"], index)
    first_room = {}
    for index, row in enumerate(rooms):
        first_room.setdefault(row["ABREV"], index)

    result = ET.parse(next(folder.glob("ResultadoVelor*.xml"))).getroot()
    teacher_groups = [g for g in result.iter("grupo_datos")
                      if g.get("seq", "").startswith("HORARIO_REGULAR_PROFESOR_")]
    check(len(teacher_groups) == len(teachers), "one teacher group per teacher")

    lessons = {"p": [[] for _ in teachers], "u": [[] for _ in groups], "d": [[] for _ in rooms]}
    for t, teacher in enumerate(teachers):
        rows = [r for r in solution if r["PROF"] == teacher["ABREV"] and int(r["DIA"] or 0) != 0]
        written = [g for g in teacher_groups[t] if g.tag == "grupo_datos"]
        check(len(rows) == len(written), f"teacher {t + 1}: {len(rows)} rows, {len(written)} written")
        for row, lesson in zip(rows, written):
            field = {d.get("nombre_dato"): d.text or "" for d in lesson.iter("dato")}
            subject = first_subject.get(row["ASIG"])
            activity = subject is not None and subject["ESTAREA"] is True
            group_code, room_code = row["CODGRUPO"] or "", row["AULA"] or ""
            lost = []
            if field["N_DIASEMANA"] == "":
                lost.append("sin tramo horario")
            if field["X_MATERIAOMG"] == "" and not activity:
                lost.append("sin materia")
            if field["X_UNIDAD"] == "" and not (activity and group_code.strip() == ""):
                lost.append("sin unidad")
            if room_code.strip() and room_code not in first_room:
                lost.append("dependencia desconocida")
            mark = "x" if lost else ("s" if field["X_DEPENDENCIA"] == "" else None)
            if field["X_DEPENDENCIA"] == "":
                lost.append("sin dependencia")
            entry = (mark, lost)
            lessons["p"][t].append(entry)
            if group_code in first_group:
                lessons["u"][first_group[group_code]].append(entry)
            if room_code in first_room:
                lessons["d"][first_room[room_code]].append(entry)
    names = {"p": [t["NOMBRE"] or t["ABREV"] for t in teachers],
             "u": ["Unidad " + g["ABREV"] for g in groups],
             "d": [r["NOMBRE"] or r["ABREV"] for r in rooms]}
    return lessons, names


def shown(text):
    """How the page shows a value: control characters as their pictures."""
    return "".join(chr(0x2400 + ord(c)) if ord(c) < 0x20 else ("\u2421" if c == "\x7f" else c)
                   for c in text)


def check_import_page(dom, folder):
    lessons, names = expected_timetable(folder)
    check(not dom.find_all("script"), "the page holds a script element")
    sections = {n.attrs.get("id"): n for n in dom.find_all("section", "g")}
    check(len(sections) == sum(len(v) for v in lessons.values()),
          f"{len(sections)} grids for {sum(len(v) for v in lessons.values())} teachers, "
          f"groups and rooms")
    anchors = {}
    for prefix, per_place in lessons.items():
        for index, expected in enumerate(per_place):
            section = sections.get(f"{prefix}{index + 1}")
            check(section is not None, f"no grid {prefix}{index + 1}")
            heading = section.find_all("h3")[0].text()
            check(heading == shown(names[prefix][index]),
                  f"grid {prefix}{index + 1}: heading {heading!r}, "
                  f"expected {shown(names[prefix][index])!r}")
            shown_lessons = [p for p in section.find_all("p")
                             if p.parent.tag == "td" or "fuera" in p.parent.classes()]
            check(len(shown_lessons) == len(expected),
                  f"grid {prefix}{index + 1} ({heading}): {len(shown_lessons)} lessons shown, "
                  f"{len(expected)} written")
            for mark in ("x", "s"):
                got = sum(1 for p in shown_lessons if mark in p.classes())
                want = sum(1 for m, _ in expected if m == mark)
                check(got == want, f"grid {prefix}{index + 1} ({heading}): {got} lessons "
                                   f"marked {mark}, {want} expected")
            # What the marked lessons say they lost.
            said = sorted(b.text() for p in shown_lessons for b in p.find_all("b"))
            want = sorted(w for _, lost in expected for w in lost)
            check(said == want, f"{heading}: the marks say {said}, expected {want}")
            if prefix == "p":
                for p in shown_lessons:
                    if "x" in p.classes() or "s" in p.classes():
                        check("id" in p.attrs, f"a marked lesson of {heading} has no anchor")
                        anchors[p.attrs["id"]] = p
    # The list at the top links to every marked lesson, and to nothing else.
    listed = [a.attrs["href"][1:] for table in dom.find_all("table")
              if table.attrs.get("id") == "lista-claves" for a in table.find_all("a")
              if a.attrs.get("href", "").startswith("#l")]
    check(sorted(listed) == sorted(anchors), f"the list links to {len(listed)} lessons, "
                                             f"{len(anchors)} are marked")
    check(len(set(listed)) == len(listed), "a lesson is listed twice")
    return sum(len(v) for v in lessons["p"]), len(anchors)


def check_export_page(dom, report):
    """The page says what the JSON report of the same run says: every kind with its number,
    each entry in its section, the codes that name another key in a table."""
    import json
    data = json.loads(report.read_text(encoding="utf-8"))
    rows = {}
    for section in dom.find_all("section", "k"):
        body = [tr for tr in section.find_all("tr") if tr.parent.tag == "tbody"]
        rows[section.attrs["id"][2:]] = (section, body)
    for line in data["summary"]:
        check(line["kind"] in rows, f"no section for {line['kind']}")
        section, body = rows[line["kind"]]
        summary = section.find_all("summary")[0].text()
        check(f"{line['count']} {line['label']}" in summary, f"section heading {summary!r}")
        entries = [e for e in data["entries"] if e["kind"] == line["kind"]]
        rows_cells = [[td.text() for td in tr.find_all("td")] for tr in body]
        if line["kind"] == "code_changed_meaning":
            check(len(rows_cells) == len(entries), f"{len(rows_cells)} codes for {len(entries)}")
            for cells, entry in zip(rows_cells, entries):
                check(cells[1] == entry["value"] and cells[2] == entry["before"] and
                      entry["key"] in cells[3], f"code table row {cells} for {entry}")
            continue
        # Records the same thing happened to share a row, which names each of them.
        check(0 < len(rows_cells) <= len(entries), f"{line['kind']}: {len(rows_cells)} rows")
        for entry in entries:
            check(any(entry["reason"] in cells and entry["detail"] in cells and
                      re.search(rf"\b{entry['record']}\b", cells[0]) for cells in rows_cells),
                  f"no row for {entry}")
    links = [a.attrs["href"][1:] for a in dom.find_all("a") if a.attrs.get("href", "")[:1] == "#"]
    ids = {n.attrs["id"] for n in dom.walk() if "id" in n.attrs}
    check(all(link in ids for link in links), "a link of the summary leads nowhere")
    return len(data["summary"])


# --- The cases ---------------------------------------------------------------------------

def round_trip(args, work, exchange_file, frames, after_export=None):
    folder = work / "school"
    shutil.rmtree(folder, ignore_errors=True)
    (folder / "QTEMP").mkdir(parents=True)
    school = folder / "centro.xml"
    shutil.copy(exchange_file, school)
    tools = Path(args.bin)
    run(tools / "transvelor", "export", school, "--frames", frames, "--work-folder",
        folder / "QTEMP", "--report", folder / "exportacion.html")
    run(tools / "sample-solver", "--work-folder", folder / "QTEMP", "--seed", "1")
    if after_export:
        after_export(folder / "QTEMP")
    run(tools / "transvelor", "import", school, "--work-folder", folder / "QTEMP", "--report",
        folder / "importacion.html")
    return folder


def printed_pages(page, work):
    """The pages Chromium prints the page on."""
    profile = Path(tempfile.mkdtemp(prefix="profile-", dir=work))
    pdf = work / (page.stem + ".pdf")
    try:
        subprocess.run(["chromium", *CHROMIUM_FLAGS, f"--user-data-dir={profile}",
                        "--no-pdf-header-footer", f"--print-to-pdf={pdf}", page.resolve().as_uri()],
                       capture_output=True, timeout=300, check=True)
    finally:
        shutil.rmtree(profile, ignore_errors=True)
    return len(re.findall(rb"/Type\s*/Page[^s]", pdf.read_bytes()))


def look_at_import(folder, work, printed=False):
    page = folder / "importacion.html"
    strict_parse(page)
    dom = read_dom(rendered_dom(page, work))
    lessons, marked = check_import_page(dom, folder)
    print(f"{page.name}: {page.stat().st_size} bytes, {lessons} lessons in the teachers' "
          f"grids, {marked} marked and listed")
    if printed:
        # One grid a page, after the pages of the summary and the lists.
        grids = len(dom.find_all("section", "g"))
        pages = printed_pages(page, work)
        check(grids < pages <= grids + 3, f"{grids} grids printed on {pages} pages")
        print(f"{grids} grids printed on {pages} pages")


def frames_of(exchange_file):
    root = ET.parse(exchange_file).getroot()
    for block in root.iter("grupo_datos"):
        if block.get("seq") == "JORNADAS_ESCOLARES":
            codes = [record.find("dato").text.strip() for record in block.findall("grupo_datos")]
            return ",".join(codes[:2])
    fail("no frames")


class DbfFile:
    """A dBase table's bytes, patched in place: a field of a row rewritten, rows marked
    deleted (as dBase deletes them)."""

    def __init__(self, path):
        self.path, self.data = path, bytearray(path.read_bytes())
        self.count = int.from_bytes(self.data[4:8], "little")
        self.header = int.from_bytes(self.data[8:10], "little")
        self.length = int.from_bytes(self.data[10:12], "little")
        self.fields, at, offset = {}, 32, 1
        while self.data[at] != 0x0D:
            name = self.data[at:at + 11].split(b"\0")[0].decode()
            width = self.data[at + 16]
            self.fields[name] = (offset, width)
            offset, at = offset + width, at + 32

    def _at(self, row, field):
        offset, width = self.fields[field]
        start = self.header + row * self.length + offset
        return start, width

    def get(self, row, field):
        start, width = self._at(row, field)
        return self.data[start:start + width].decode("cp1252").rstrip(" ")

    def set(self, row, field, value):
        start, width = self._at(row, field)
        self.data[start:start + width] = value.encode("cp1252").ljust(width, b" ")[:width]

    def delete_where(self, field, value):
        deleted = 0
        for row in range(self.count):
            if self.get(row, field) == value:
                self.data[self.header + row * self.length] = ord("*")
                deleted += 1
        check(deleted > 0, f"{self.path.name}: no row with {field} {value!r}")

    def save(self):
        self.path.write_bytes(self.data)


def spoil_tables(work_folder):
    """Faults in the tables as a change made in Velorim after the export leaves them: a
    teacher's name with control characters, a group, a time slot and a room that are gone,
    and a subject whose teaching loads are gone."""
    proft = DbfFile(work_folder / "PROFT.DBF")
    proft.set(1, "NOMBRE", "Tab\tuno\x01dos\x1b\x7f fin")
    proft.save()
    for name, field, value in (("GRUPOST", "ABREV", "1\xba ESO B"), ("ASIGT", "CASIG", "Ingl\xe9s"),
                               ("DIASHORAST", "DIHO", "23"), ("AULAT", "ABREV", "MUS")):
        spoiled = DbfFile(work_folder / f"{name}.DBF")
        spoiled.delete_where(field, value)
        spoiled.save()


def hostile_school(source, work):
    """The sample school with names that hold markup, quotes, & and line ends."""
    text = (source / "examples" / "centro.xml").read_text(encoding="utf-8")
    for old, new in (
            ("<dato nombre_dato=\"D_APELLIDO1\">García</dato>",
             "<dato nombre_dato=\"D_APELLIDO1\">&lt;script&gt;alert(\"x\")&lt;/script&gt;</dato>"),
            ("<dato nombre_dato=\"D_DEPENDENCIA\">Aula 1.01</dato>",
             "<dato nombre_dato=\"D_DEPENDENCIA\">Aula &amp; &quot;1.01&quot; 'A'&#10;&lt;b&gt;</dato>"),
            ("<dato nombre_dato=\"D_MATERIAC\">Matemáticas</dato>",
             "<dato nombre_dato=\"D_MATERIAC\">&lt;img src=x onerror=alert(1)&gt;Mates</dato>")):
        check(old in text, f"the sample school has changed: {old}")
        text = text.replace(old, new, 1)
    path = work / "hostil.xml"
    path.write_text(text, encoding="utf-8")
    return path


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--bin", required=True)
    parser.add_argument("--source", required=True)
    parser.add_argument("--work", required=True)
    parser.add_argument("--case", required=True)
    args = parser.parse_args()
    work = Path(args.work)
    shutil.rmtree(work, ignore_errors=True)
    work.mkdir(parents=True)
    source = Path(args.source)
    centro = source / "examples" / "centro.xml"

    if args.case == "sample":
        folder = round_trip(args, work, centro, "501,502")
        look_at_import(folder, work, printed=True)
        page = folder / "exportacion.html"
        strict_parse(page)
        read_dom(rendered_dom(page, work))
    elif args.case == "larger":
        school = work / "escuela.xml"
        run(Path(args.bin) / "make-school", "--scale", "1", "--output", school)
        folder = round_trip(args, work, school, frames_of(school))
        look_at_import(folder, work)
    elif args.case == "hostile":
        folder = round_trip(args, work, hostile_school(source, work), "501,502", spoil_tables)
        look_at_import(folder, work)
        page = folder / "exportacion.html"
        strict_parse(page)
        dom = read_dom(rendered_dom(page, work))
        check(not dom.find_all("script") and not dom.find_all("img"), "markup from a name")
    elif args.case == "export_changes":
        # A teacher inserted before José García Martín (GMJ): he becomes GMJ1, and GMJ, GMJ1
        # name other keys than at the last export.
        text = centro.read_text(encoding="utf-8").replace(
            "<grupo_datos seq=\"EMPLEADOS\" registros=\"30\">",
            "<grupo_datos seq=\"EMPLEADOS\" registros=\"31\"><grupo_datos><dato>2099999</dato>"
            "<dato>01/09/2026</dato><dato>Música</dato><dato>Gil</dato><dato>Moreno</dato>"
            "<dato>Jaime</dato></grupo_datos>", 1)
        inserted = work / "insertado.xml"
        inserted.write_text(text, encoding="utf-8")
        (work / "QTEMP").mkdir()
        tools = Path(args.bin)
        run(tools / "transvelor", "export", centro, "--frames", "501", "--work-folder", work / "QTEMP")
        for report in ("cambios.html", "cambios.json"):
            run(tools / "transvelor", "export", inserted, "--frames", "501", "--work-folder",
                work / "QTEMP", "--dry-run", "--report", work / report)
        page = work / "cambios.html"
        strict_parse(page)
        kinds = check_export_page(read_dom(rendered_dom(page, work)), work / "cambios.json")
        print(f"{page.name}: {kinds} kinds of entries, each in its section")
    else:
        fail("unknown case " + args.case)
    print("ok")


if __name__ == "__main__":
    main()
