// Small work folders and exchange files for the import tests, written with our own
// table engine, and reading the import's output back.
#pragma once

#include <array>
#include <filesystem>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "exchange/xml_document.h"
#include "file_bytes.h"
#include "scripted_ui.h"
#include "temp_folder.h"
#include "worktables/table.h"

namespace tv::testing_support {

// A table to write: its fields and its rows, one text per field ("" leaves it empty;
// integer fields take decimal texts).
struct TableContents {
  std::string name;
  std::vector<worktables::FieldDef> fields;
  std::vector<std::vector<std::string>> rows;
};

void WriteTable(const std::filesystem::path& folder, const TableContents& contents);

// The schemas of the tables the import reads, in the order of their rows below:
// PROFT: ABREV, NOMBRE, X_EMPLEADO, F_TOMAPOS
// ASIGT: CASIG, CGRUP, CLAVE, CLAVECURSO
// ASIGNOMT: COD, NOMBRE, CODTAREA, ESTAREA ("T" or "F")
// DIASHORAST: DIHO, CODDIHO, DIA, HORA, HORADESDE, HORAHASTA, MARCO, MARCOXML
// GRUPOST: ABREV, CLAVE
// PERIODOS: CJORNADA, JORNADA, FECINI, FECFIN
// SOLUC: PROF, DIA, HORA, MARCO, ASIG, CODGRUPO, TAREA, AULA
// CURSOST and AULAT: ABREV
TableContents Proft(std::vector<std::vector<std::string>> rows);
TableContents Asigt(std::vector<std::vector<std::string>> rows);
TableContents Asignomt(std::vector<std::vector<std::string>> rows);
TableContents Diashorast(std::vector<std::vector<std::string>> rows);
TableContents Grupost(std::vector<std::vector<std::string>> rows);
TableContents Periodos(std::vector<std::vector<std::string>> rows);
// SOLUC's DIA and HORA are integers unless a test gives them another definition.
TableContents Soluc(std::vector<std::vector<std::string>> rows,
                    worktables::FieldDef dia = {"DIA", worktables::FieldType::kInteger, 0},
                    worktables::FieldDef hora = {"HORA", worktables::FieldType::kInteger, 0});
TableContents Cursost();
TableContents Aulat();

// A character field of that many characters.
worktables::FieldDef TextField(std::string_view name, int size);

// Overwrites bytes of a file in place.
void Patch(const std::filesystem::path& file, std::size_t at, const std::string& bytes);

// Where a table's fixed header part and its field descriptors (32 bytes each) put things.
constexpr std::size_t kDbfRecordCountAt = 4;
constexpr std::size_t kDbfHeaderLengthAt = 8;
constexpr std::size_t DbfFieldTypeAt(std::size_t field) { return 32 + 32 * field + 11; }

// Runs a Python script with Debian's /usr/bin/python3 and the given arguments (quoted
// for the shell); returns its exit status. Has the script print why it fails.
int RunPython(const std::filesystem::path& folder, const std::string& script,
              const std::vector<std::string>& arguments);
// Whether /usr/bin/python3 can import the modules (e.g. "dbf, lxml").
bool HavePython(const std::string& modules);

// One activity group of the output: field name -> text, in document order.
using Lesson = std::vector<std::pair<std::string, std::string>>;
struct TeacherOut {
  std::string seq;
  std::string registros;
  std::string employee;
  std::string post;
  std::vector<Lesson> lessons;
};
// The teacher groups of an output document's schedule block.
std::vector<TeacherOut> ReadSchedule(const xml::Document& document);
// A lesson as the output must hold it: its seq, then the texts of its eleven fields in
// their order (N_DIASEMANA, X_TRAMO, X_DEPENDENCIA, X_UNIDAD, X_OFERTAMATRIG, X_MATERIAOMG,
// F_INICIO, F_FIN, N_HORINI, N_HORFIN, X_ACTIVIDAD).
Lesson ExpectedLesson(const std::string& seq, const std::array<std::string, 11>& fields);
// The value of a named field of a lesson ("<none>" when it is missing).
std::string Field(const Lesson& lesson, const std::string& name);

// The bytes of an import's output as pugixml's own serializer writes them (the tests'
// tree writer): the prolog of the input, then a root of the elements the import writes from
// the tables of `work` (with `date_time` as the root's date). The output file of an import
// of `input` must hold exactly these bytes.
std::string OutputThroughTree(const std::filesystem::path& work, const std::filesystem::path& input,
                              const std::string& date_time);

// An import's output file with its root's date (which changes from run to run) taken out.
std::string DateOf(const std::filesystem::path& output);

}  // namespace tv::testing_support
