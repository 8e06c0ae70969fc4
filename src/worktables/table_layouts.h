// The layouts of the dBase tables the converter shares with Velorim: for each table its
// name, its fields in order with their types and sizes, the key fields that tell its rows
// apart, and its index. The export creates the tables with exactly these fields; the
// import, the comparison with the last export, the restore, the tools and the tests read
// them by the same names. A change here changes the files Velorim reads.
//
// Each table has a namespace of its own: `kTable` is its layout and each field a constant
// named after it (`teacher_table::kXEmpleado` is PROFT's X_EMPLEADO). A field stands for
// its name wherever a table asks for a field by name:
//
//   table.SetText(teacher_table::kAbrev, code);
//   const std::size_t key = table.FieldIndex(teacher_table::kXEmpleado);
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "worktables/field_defs.h"

namespace tv::worktables {

// A field of a layout: its name, its type and, for a character field, its width.
struct FieldLayout {
  std::string_view name;
  FieldType type = FieldType::kCharacter;
  int size = 0;

  constexpr operator std::string_view() const { return name; }
  FieldDef Def() const { return FieldDef{std::string(name), type, size}; }
};

// An index tag of a table's production index file.
struct IndexLayout {
  std::string_view tag;
  std::string_view field;
};

struct TableLayout {
  std::string_view name;  // upper case, without ".DBF"
  std::span<const FieldLayout> fields;
  // The fields whose values together tell a row apart (a table may hold repeats; the
  // first row of a key counts).
  std::span<const FieldLayout> key_fields = {};
  std::optional<IndexLayout> index = std::nullopt;
  // Whether an export that replaces the table also removes an index file of its name that
  // it does not write. PERIODOS is created over its old table, whose index file stays.
  bool export_removes_old_index = true;

  std::vector<FieldDef> FieldDefs() const;
  std::vector<IndexDef> IndexDefs() const;
  std::string DataFileName() const;   // "ASIGNOMT.DBF"
  std::string IndexFileName() const;  // "ASIGNOMT.MDX"
};

namespace layout_detail {
template <std::size_t N>
constexpr std::array<FieldLayout, N + 1> Plus(const std::array<FieldLayout, N>& fields,
                                              FieldLayout last) {
  std::array<FieldLayout, N + 1> all{};
  for (std::size_t i = 0; i < N; ++i) all[i] = fields[i];
  all[N] = last;
  return all;
}
}  // namespace layout_detail

// ASIGNOMT: the subjects, then the activities, each with the code Velorim knows it by.
namespace subject_table {
inline constexpr FieldLayout kCod{"COD", FieldType::kCharacter, 10};
inline constexpr FieldLayout kCodLargo{"CODLARGO", FieldType::kCharacter, 10};
inline constexpr FieldLayout kNombre{"NOMBRE", FieldType::kCharacter, 80};
inline constexpr FieldLayout kMateria{"MATERIA", FieldType::kCharacter, 8};
inline constexpr FieldLayout kCodTarea{"CODTAREA", FieldType::kCharacter, 12};
inline constexpr FieldLayout kEsTarea{"ESTAREA", FieldType::kLogical};
inline constexpr std::array kFields{kCod, kCodLargo, kNombre, kMateria, kCodTarea, kEsTarea};
inline constexpr std::array kKey{kNombre};
inline constexpr TableLayout kTable{.name = "ASIGNOMT", .fields = kFields, .key_fields = kKey};
}  // namespace subject_table

// PROFT: the teachers, by their key X_EMPLEADO, with the code made of their initials.
namespace teacher_table {
inline constexpr FieldLayout kAbrev{"ABREV", FieldType::kCharacter, 10};
inline constexpr FieldLayout kNombre{"NOMBRE", FieldType::kCharacter, 80};
inline constexpr FieldLayout kDepart{"DEPART", FieldType::kCharacter, 40};
inline constexpr FieldLayout kEmail{"EMAIL", FieldType::kCharacter, 100};
inline constexpr FieldLayout kDni{"DNI", FieldType::kInteger};
inline constexpr FieldLayout kXEmpleado{"X_EMPLEADO", FieldType::kCharacter, 10};
inline constexpr FieldLayout kFTomaPos{"F_TOMAPOS", FieldType::kCharacter, 10};
inline constexpr std::array kFields{kAbrev, kNombre, kDepart, kEmail, kDni, kXEmpleado, kFTomaPos};
inline constexpr std::array kKey{kXEmpleado};
inline constexpr TableLayout kTable{.name = "PROFT", .fields = kFields, .key_fields = kKey};
}  // namespace teacher_table

// AULAT: the rooms, with their codes.
namespace room_table {
inline constexpr FieldLayout kAbrev{"ABREV", FieldType::kCharacter, 10};
inline constexpr FieldLayout kNombre{"NOMBRE", FieldType::kCharacter, 80};
inline constexpr FieldLayout kEdificio{"EDIFICIO", FieldType::kCharacter, 1};
inline constexpr FieldLayout kMaxAlum{"MAXALUM", FieldType::kInteger};
inline constexpr FieldLayout kDepCentro{"DEPCENTRO", FieldType::kCharacter, 10};
inline constexpr std::array kFields{kAbrev, kNombre, kEdificio, kMaxAlum, kDepCentro};
inline constexpr std::array kKey{kNombre};
inline constexpr TableLayout kTable{.name = "AULAT", .fields = kFields, .key_fields = kKey};
}  // namespace room_table

// CURSOST: the courses, by their key, with level and study from the level table.
namespace course_table {
inline constexpr FieldLayout kAbrev{"ABREV", FieldType::kCharacter, 10};
inline constexpr FieldLayout kTurno{"TURNO", FieldType::kCharacter, 1};
inline constexpr FieldLayout kNivel{"NIVEL", FieldType::kCharacter, 5};
inline constexpr FieldLayout kCurso{"CURSO", FieldType::kCharacter, 3};
inline constexpr FieldLayout kClave{"CLAVE", FieldType::kCharacter, 10};
inline constexpr FieldLayout kEstud{"ESTUD", FieldType::kCharacter, 80};
inline constexpr std::array kFields{kAbrev, kTurno, kNivel, kCurso, kClave, kEstud};
inline constexpr std::array kKey{kClave};
inline constexpr TableLayout kTable{.name = "CURSOST", .fields = kFields, .key_fields = kKey};
}  // namespace course_table

// GRUPOST: the groups, by their key, with their codes and their course's key.
namespace group_table {
inline constexpr FieldLayout kAbrev{"ABREV", FieldType::kCharacter, 10};
inline constexpr FieldLayout kTurno{"TURNO", FieldType::kCharacter, 1};
inline constexpr FieldLayout kNivel{"NIVEL", FieldType::kCharacter, 5};
inline constexpr FieldLayout kCurso{"CURSO", FieldType::kCharacter, 3};
inline constexpr FieldLayout kGrupo{"GRUPO", FieldType::kCharacter, 2};
inline constexpr FieldLayout kDescrip{"DESCRIP", FieldType::kCharacter, 80};
inline constexpr FieldLayout kMarco{"MARCO", FieldType::kCharacter, 1};
inline constexpr FieldLayout kClave{"CLAVE", FieldType::kCharacter, 10};
inline constexpr FieldLayout kClaveCurso{"CLAVECURSO", FieldType::kCharacter, 10};
inline constexpr std::array kFields{kAbrev,   kTurno, kNivel, kCurso,     kGrupo,
                                    kDescrip, kMarco, kClave, kClaveCurso};
inline constexpr std::array kKey{kClave};
inline constexpr TableLayout kTable{.name = "GRUPOST", .fields = kFields, .key_fields = kKey};
}  // namespace group_table

// ASIGT: the teaching loads, one row per subject and group.
namespace teaching_load_table {
inline constexpr FieldLayout kCAsig{"CASIG", FieldType::kCharacter, 10};
inline constexpr FieldLayout kCProf{"CPROF", FieldType::kCharacter, 10};
inline constexpr FieldLayout kCGrup{"CGRUP", FieldType::kCharacter, 10};
inline constexpr FieldLayout kCAula{"CAULA", FieldType::kCharacter, 10};
inline constexpr FieldLayout kTurno{"TURNO", FieldType::kCharacter, 1};
inline constexpr FieldLayout kNivel{"NIVEL", FieldType::kCharacter, 5};
inline constexpr FieldLayout kCurso{"CURSO", FieldType::kCharacter, 3};
inline constexpr FieldLayout kGrupo{"GRUPO", FieldType::kCharacter, 2};
inline constexpr FieldLayout kHoras{"HORAS", FieldType::kFloat};
inline constexpr FieldLayout kSesiones{"SESIONES", FieldType::kCharacter, 20};
inline constexpr FieldLayout kNConex{"NCONEX", FieldType::kCharacter, 4};
inline constexpr FieldLayout kClave{"CLAVE", FieldType::kCharacter, 10};
inline constexpr FieldLayout kClaveCurso{"CLAVECURSO", FieldType::kCharacter, 10};
inline constexpr FieldLayout kCTarea{"CTAREA", FieldType::kCharacter, 10};
inline constexpr std::array kFields{kCAsig,  kCProf, kCGrup,      kCAula, kTurno,
                                    kNivel,  kCurso, kGrupo,      kHoras, kSesiones,
                                    kNConex, kClave, kClaveCurso, kCTarea};
inline constexpr std::array kKey{kCAsig, kCGrup};
inline constexpr TableLayout kTable{.name = "ASIGT", .fields = kFields, .key_fields = kKey};
}  // namespace teaching_load_table

// DIASHORAST: the week's slots of the chosen frames, a row per day and slot; a row is
// told apart by DIHO (day and hour) with its frame.
namespace slot_table {
inline constexpr FieldLayout kDiho{"DIHO", FieldType::kCharacter, 10};
inline constexpr FieldLayout kCodDiho{"CODDIHO", FieldType::kCharacter, 10};
inline constexpr FieldLayout kDia{"DIA", FieldType::kCharacter, 20};
inline constexpr FieldLayout kTextoDia{"TEXTODIA", FieldType::kCharacter, 20};
inline constexpr FieldLayout kHora{"HORA", FieldType::kCharacter, 8};
inline constexpr FieldLayout kTextoHor{"TEXTOHOR", FieldType::kCharacter, 15};
inline constexpr FieldLayout kHoraDesde{"HORADESDE", FieldType::kCharacter, 8};
inline constexpr FieldLayout kHoraHasta{"HORAHASTA", FieldType::kCharacter, 8};
inline constexpr FieldLayout kMinutos{"MINUTOS", FieldType::kCharacter, 8};
inline constexpr FieldLayout kMarco{"MARCO", FieldType::kCharacter, 1};
inline constexpr FieldLayout kMarcoXml{"MARCOXML", FieldType::kCharacter, 10};
inline constexpr std::array kFields{kDiho,    kCodDiho,  kDia,       kTextoDia,
                                    kHora,    kTextoHor, kHoraDesde, kHoraHasta,
                                    kMinutos, kMarco,    kMarcoXml};
inline constexpr std::array kKey{kDiho, kMarcoXml};
inline constexpr TableLayout kTable{.name = "DIASHORAST", .fields = kFields, .key_fields = kKey};
}  // namespace slot_table

// DIASHORAST2: the slot table's fields and an order number, with an index on it; the
// export leaves it empty.
namespace ordered_slot_table {
inline constexpr FieldLayout kOrden{"ORDEN", FieldType::kInteger};
inline constexpr auto kFields = layout_detail::Plus(slot_table::kFields, kOrden);
inline constexpr TableLayout kTable{
    .name = "DIASHORAST2", .fields = kFields, .index = IndexLayout{"ORDEN", kOrden.name}};
}  // namespace ordered_slot_table

// PERIODOS: the chosen frames with their dates of validity; the import reads the dates of
// the first row.
namespace period_table {
inline constexpr FieldLayout kCJornada{"CJORNADA", FieldType::kCharacter, 10};
inline constexpr FieldLayout kJornada{"JORNADA", FieldType::kCharacter, 40};
inline constexpr FieldLayout kFecIni{"FECINI", FieldType::kCharacter, 10};
inline constexpr FieldLayout kFecFin{"FECFIN", FieldType::kCharacter, 10};
inline constexpr std::array kFields{kCJornada, kJornada, kFecIni, kFecFin};
inline constexpr std::array kKey{kCJornada};
inline constexpr TableLayout kTable{
    .name = "PERIODOS", .fields = kFields, .key_fields = kKey, .export_removes_old_index = false};
}  // namespace period_table

// SOLUC: Velorim's solved timetable, a row per lesson. Velorim defines its fields' types
// and widths; these are the fields the import reads, each as a text or a number.
namespace solution_table {
inline constexpr std::string_view kProf = "PROF";
inline constexpr std::string_view kDia = "DIA";
inline constexpr std::string_view kHora = "HORA";
inline constexpr std::string_view kMarco = "MARCO";
inline constexpr std::string_view kAsig = "ASIG";
inline constexpr std::string_view kCodGrupo = "CODGRUPO";
inline constexpr std::string_view kTarea = "TAREA";
inline constexpr std::string_view kAula = "AULA";
inline constexpr std::array kReadFields{kProf, kDia,      kHora,  kMarco,
                                        kAsig, kCodGrupo, kTarea, kAula};
inline constexpr std::string_view kName = "SOLUC";
}  // namespace solution_table

// NIVELEX: the level table delivered beside the program (dBase 7), read by course key.
namespace level_table {
inline constexpr FieldLayout kXOfertaMatrig{"X_OFERTAMATRIG", FieldType::kInteger};
inline constexpr FieldLayout kNivelAbrev{"NIVEL_ABREV", FieldType::kCharacter, 10};
inline constexpr FieldLayout kEstudio{"ESTUDIO", FieldType::kCharacter, 100};
inline constexpr std::array kFields{kXOfertaMatrig, kNivelAbrev, kEstudio};
inline constexpr std::array kKey{kXOfertaMatrig};
inline constexpr TableLayout kTable{.name = "NIVELEX", .fields = kFields, .key_fields = kKey};
}  // namespace level_table

// The tables an export writes, in the order it writes them. A restore puts back these
// and their index files.
inline constexpr std::array<const TableLayout*, 9> kExportTables{
    &subject_table::kTable, &teacher_table::kTable,      &room_table::kTable,
    &course_table::kTable,  &group_table::kTable,        &teaching_load_table::kTable,
    &slot_table::kTable,    &ordered_slot_table::kTable, &period_table::kTable};

// The frame table of older versions, which an export and a restore remove.
inline constexpr std::string_view kOldFrameTableFile = "JORNADAS.DBF";

}  // namespace tv::worktables
