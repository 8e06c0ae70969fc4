/*
 * Builds the import tests' work tables and exchange files, and reads the import's output back. The
 * table builders pair a table name from the shared layouts with the fields the tests use.
 * WriteTable turns each row's texts into typed values through the table engine, and Patch then
 * damages chosen bytes of a written file. ReadSchedule and Field take an output document apart
 * into teachers and lessons. OutputThroughTree rebuilds the expected output bytes from the same
 * tables with the schedule assembly and a tree writer.
 */
#include "import_fixture.h"

#include <gtest/gtest.h>

#include <iostream>

#include "child_process.h"
#include "exchange/block_reader.h"
#include "import/output_document.h"
#include "import/schedule_assembly.h"
#include "tree_writer.h"
#include "util/whole_number.h"
#include "worktables/table_layouts.h"
#include "worktables/work_folder.h"

namespace tv::testing_support {

namespace fs = std::filesystem;
using worktables::FieldDef;
using worktables::FieldType;

namespace {

namespace wt = worktables;

// A table of the shared layouts, with these of its fields in this order.
TableContents Of(const wt::TableLayout& table, std::initializer_list<wt::FieldLayout> fields,
                 std::vector<std::vector<std::string>> rows) {
  // Fields follow the order of the given list, not the layout's own order, and rows are kept as
  // given.
  TableContents contents{std::string(table.name), {}, std::move(rows)};
  for (const wt::FieldLayout& field : fields) contents.fields.push_back(field.Def());
  return contents;
}

}  // namespace

FieldDef TextField(std::string_view name, int size) {
  return FieldDef{std::string(name), FieldType::kCharacter, size};
}

void Patch(const fs::path& file, std::size_t at, const std::string& bytes) {
  std::string content = ReadBytes(file);
  // Overwrites bytes.size() bytes from `at`, so the file keeps its length unless the patch runs
  // past its end; e.g. "DIX" at 64 overwrites the first three bytes of the second field
  // descriptor, which is the DIA name in SOLUC.
  content.replace(at, bytes.size(), bytes);
  WriteBytes(file, content);
}

void WriteTable(const fs::path& folder, const TableContents& contents) {
  worktables::WorkFolder work(folder);
  worktables::TableWriter table = work.RecreateWorkTable(contents.name, contents.fields);
  table.Open(worktables::OpenMode::kExclusive);
  for (const auto& row : contents.rows) {
    table.Append();
    // A row shorter than the field list leaves its trailing fields unset, and extra texts in a row
    // are ignored.
    for (std::size_t i = 0; i < contents.fields.size() && i < row.size(); ++i) {
      const FieldDef& field = contents.fields[i];
      // An empty text writes nothing, so the field keeps whatever Append gave it rather than a
      // zero or false.
      if (row[i].empty()) continue;
      switch (field.type) {
        case FieldType::kInteger:
          table.SetInt(field.name, ParseInteger(row[i]));
          break;
        case FieldType::kLogical:
          // Only the exact text "T" is true; "F", "t" or anything else writes false.
          table.SetBool(field.name, row[i] == "T");
          break;
        case FieldType::kFloat:
          // std::stod throws on a text that does not start with a number, which ends the test's
          // setup.
          table.SetFloat(field.name, std::stod(row[i]));
          break;
        case FieldType::kCharacter:
          table.SetText(field.name, row[i]);
          break;
      }
    }
    // Each row is posted before the next Append, and Close follows the last one.
    table.Post();
  }
  table.Close();
}

TableContents Proft(std::vector<std::vector<std::string>> rows) {
  using namespace wt::teacher_table;
  return Of(kTable, {kAbrev, kNombre, kXEmpleado, kFTomaPos}, std::move(rows));
}
TableContents Asigt(std::vector<std::vector<std::string>> rows) {
  using namespace wt::teaching_load_table;
  return Of(kTable, {kCAsig, kCGrup, kClave, kClaveCurso}, std::move(rows));
}
TableContents Asignomt(std::vector<std::vector<std::string>> rows) {
  using namespace wt::subject_table;
  return Of(kTable, {kCod, kNombre, kCodTarea, kEsTarea}, std::move(rows));
}
TableContents Diashorast(std::vector<std::vector<std::string>> rows) {
  using namespace wt::slot_table;
  return Of(kTable, {kDiho, kCodDiho, kDia, kHora, kHoraDesde, kHoraHasta, kMarco, kMarcoXml},
            std::move(rows));
}
TableContents Grupost(std::vector<std::vector<std::string>> rows) {
  using namespace wt::group_table;
  return Of(kTable, {kAbrev, kClave}, std::move(rows));
}
TableContents Periodos(std::vector<std::vector<std::string>> rows) {
  using namespace wt::period_table;
  return Of(kTable, {kCJornada, kJornada, kFecIni, kFecFin}, std::move(rows));
}
// Velorim defines SOLUC's fields; these are the types and widths of the tests.
TableContents Soluc(std::vector<std::vector<std::string>> rows, FieldDef dia, FieldDef hora) {
  using namespace wt::solution_table;
  // Built field by field because a test may replace DIA or HORA; the order PROF, DIA, HORA, MARCO,
  // ASIG, CODGRUPO, TAREA, AULA puts HORA at index 2 and AULA at index 7, the positions the damage
  // tests patch.
  return {
      std::string(kName),
      {TextField(kProf, 10), std::move(dia), std::move(hora), TextField(kMarco, 1),
       TextField(kAsig, 10), TextField(kCodGrupo, 10), TextField(kTarea, 10), TextField(kAula, 10)},
      std::move(rows)};
}
// CURSOST gets no rows, while AULAT gets the single room A01.
TableContents Cursost() { return Of(wt::course_table::kTable, {wt::course_table::kAbrev}, {}); }
TableContents Aulat() { return Of(wt::room_table::kTable, {wt::room_table::kAbrev}, {{"A01"}}); }

int RunPython(const fs::path& folder, const std::string& script,
              const std::vector<std::string>& arguments) {
  // Always named script.py, so a second call in the same folder overwrites the earlier script.
  const fs::path file = folder / "script.py";
  WriteBytes(file, script);
  std::vector<std::string> command = {file.string()};
  command.insert(command.end(), arguments.begin(), arguments.end());
  const ChildRun run = RunChild("/usr/bin/python3", command);
  // The child's output is printed only when it fails, which is how a script's own failure message
  // reaches the test log.
  if (run.status != 0) std::cerr << run.output;
  return run.status;
}

bool HavePython(const std::string& modules) {
#ifdef _WIN32
  // Under Wine the system's Python would start, but could not read the Windows paths the
  // scripts are given.
  (void)modules;
  return false;
#else
  // The modules are pasted after "import", so a list such as "dbf, lxml" becomes one import
  // statement, and it succeeds only if all of them load.
  return fs::exists("/usr/bin/python3") &&
         RunChild("/usr/bin/python3", {"-c", "import " + modules}).status == 0;
#endif
}

std::vector<TeacherOut> ReadSchedule(const xml::Document& document) {
  std::vector<TeacherOut> teachers;
  const auto blocks = document.Root().ChildElements("BLOQUE_DATOS");
  // Only the first BLOQUE_DATOS is read; with none the result is empty.
  if (blocks.empty()) return teachers;
  for (const xml::Node& block : blocks.front().ChildElements("grupo_datos")) {
    // Only the HORARIOS_REGULARES group counts: each of its child groups is a teacher, and each
    // group inside a teacher is one lesson.
    if (block.Attribute("seq") != "HORARIOS_REGULARES") continue;
    for (const xml::Node& group : block.ChildElements("grupo_datos")) {
      TeacherOut teacher;
      teacher.seq = group.Attribute("seq");
      teacher.registros = group.Attribute("registros");
      for (const xml::Node& field : group.ChildElements("dato")) {
        // If a name appears twice, the later dato wins.
        if (field.Attribute("nombre_dato") == "X_EMPLEADO") teacher.employee = field.Text();
        if (field.Attribute("nombre_dato") == "F_TOMAPOS") teacher.post = field.Text();
      }
      for (const xml::Node& activity : group.ChildElements("grupo_datos")) {
        Lesson lesson;
        // The seq comes first, so a lesson equals ExpectedLesson's only when the seq and every
        // field match in the same order.
        lesson.emplace_back("seq", activity.Attribute("seq"));
        for (const xml::Node& field : activity.ChildElements("dato")) {
          lesson.emplace_back(field.Attribute("nombre_dato"), field.Text());
        }
        teacher.lessons.push_back(std::move(lesson));
      }
      teachers.push_back(std::move(teacher));
    }
  }
  return teachers;
}

Lesson ExpectedLesson(const std::string& seq, const std::array<std::string, 11>& fields) {
  static const char* const kNames[] = {
      "N_DIASEMANA", "X_TRAMO", "X_DEPENDENCIA", "X_UNIDAD", "X_OFERTAMATRIG", "X_MATERIAOMG",
      "F_INICIO",    "F_FIN",   "N_HORINI",      "N_HORFIN", "X_ACTIVIDAD"};
  Lesson lesson = {{"seq", seq}};
  for (std::size_t i = 0; i < fields.size(); ++i) lesson.emplace_back(kNames[i], fields[i]);
  return lesson;
}

std::string Field(const Lesson& lesson, const std::string& name) {
  for (const auto& [key, value] : lesson) {
    if (key == name) return value;
  }
  return "<none>";
}

std::string OutputThroughTree(const fs::path& work, const fs::path& input,
                              const std::string& date_time) {
  const xml::Document document = xml::Document::Load(input);
  // value() throws when the input has no year code.
  const std::string year_code = ExchangeDocument::Load(input, {}).YearCode().value();
  worktables::WorkFolder folder(work);
  std::vector<worktables::Table> tables;
  // The order fixes the indexes below: tables[1] is PROFT, whose row count the output document is
  // given.
  for (const char* name :
       {"SOLUC", "PROFT", "ASIGT", "ASIGNOMT", "DIASHORAST", "GRUPOST", "AULAT"}) {
    tables.push_back(folder.OpenWorkTable(name));
  }
  worktables::Table periods = folder.OpenWorkTable("PERIODOS");
  // Only the first PERIODOS row supplies the start and end dates.
  periods.First();
  const PeriodDates dates{periods.GetText("FECINI"), periods.GetText("FECFIN")};

  xml::TreeWriter tree;
  OutputDocument output(tree, year_code, date_time, tables[1].RecordCount());
  AssembleSchedule({tables[0], tables[1], tables[2], tables[3], tables[4], tables[5], tables[6]},
                   dates, output);
  output.Finish();
  // The input's own prolog is put before the root, so comments, processing instructions and a
  // doctype of the input must come out in the expected bytes as well.
  return tree.Bytes(document.PrologWithoutRoot());
}

std::string DateOf(const fs::path& output) {
  // The root's fecha attribute, which lets OutputThroughTree be given the same date as the run
  // being compared.
  return xml::Document::Load(output).Root().Attribute("fecha");
}

}  // namespace tv::testing_support
