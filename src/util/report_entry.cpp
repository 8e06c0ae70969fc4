/*
 * Maps each report entry kind to its severity, an identifier and a label in code page 1252, all
 * held in one constant table that a linear search reads. SeverityOf, KindId and KindLabel all go
 * through TextOf, so a kind gets its texts only from its row here; a kind with no row answers with
 * the values of the first row.
 */
#include "util/report_entry.h"

namespace tv {

namespace {

// One row of the table: the kind it describes, how grave it is, the identifier the row gives that
// kind, and the label a person reads.
struct KindText {
  EntryKind kind;
  Severity severity;
  // Both texts point to string literals, which last for the whole program, so the pointers KindId
  // and KindLabel return stay valid.
  const char* id;
  const char* label;
};

// Rows need not follow the enum's order, because TextOf matches on the kind; if a kind had two
// rows, the first would win. Where an escaped letter is followed by a 'd', the label is split into
// two literals: a hexadecimal escape takes in every hex digit after it, so one literal would read
// the d as part of the escape.
constexpr KindText kKinds[] = {
    {EntryKind::kSkippedRecord, Severity::kWarning, "skipped_record", "registros omitidos"},
    {EntryKind::kRepeatedSubject, Severity::kInfo, "repeated_subject",
     "materias con el nombre de otra: una sola fila en ASIGNOMT"},
    {EntryKind::kNumberedCode, Severity::kInfo, "numbered_code",
     "c\xF3"
     "digos numerados para no repetirse"},
    {EntryKind::kCutText, Severity::kWarning, "cut_text", "textos cortados al ancho de su campo"},
    {EntryKind::kUnknownCourseKey, Severity::kWarning, "unknown_course_key",
     "cursos que no est\xE1n en NIVELEX.DBF"},
    {EntryKind::kGroupWithoutCourse, Severity::kWarning, "group_without_course",
     "unidades sin su curso"},
    {EntryKind::kLoadWithoutSubject, Severity::kWarning, "load_without_subject",
     "materias sin carga lectiva: materia no encontrada"},
    {EntryKind::kLoadWithoutGroups, Severity::kWarning, "load_without_groups",
     "materias sin carga lectiva: curso sin unidades"},
    {EntryKind::kFrameNotChosen, Severity::kInfo, "frame_not_chosen",
     "Marcos Horarios no elegidos"},
    {EntryKind::kSlotLeftOut, Severity::kInfo, "slot_left_out",
     "tramos horarios de Marcos no elegidos"},
    {EntryKind::kFrameWithoutSlots, Severity::kWarning, "frame_without_slots",
     "Marcos Horarios elegidos sin tramos horarios"},
    {EntryKind::kOddSlotTime, Severity::kWarning, "odd_slot_time",
     "tramos horarios que acaban antes de empezar o pasan de las 24:00"},
    {EntryKind::kFirstExport, Severity::kInfo, "first_export",
     "primera exportaci\xF3n: nada con que comparar"},
    {EntryKind::kOldTableUnreadable, Severity::kWarning, "old_table_unreadable",
     "tablas anteriores que no se pudieron comparar"},
    {EntryKind::kKeyAdded, Severity::kInfo, "key_added", "claves nuevas"},
    {EntryKind::kKeyRemoved, Severity::kInfo, "key_removed", "claves que ya no est\xE1n"},
    {EntryKind::kCodeChangedMeaning, Severity::kWarning, "code_changed_meaning",
     "c\xF3"
     "digos que ahora nombran otra clave"},
    {EntryKind::kSolutionCodeChanged, Severity::kWarning, "solution_code_changed",
     "c\xF3"
     "digos de SOLUC que ya no significan lo mismo"},
    {EntryKind::kTablesChangedSinceExport, Severity::kWarning, "tables_changed_since_export",
     "tablas cambiadas por otro programa tras la exportaci\xF3n"},
    {EntryKind::kOtherYear, Severity::kWarning, "other_year",
     "archivos de otro a\xF1o acad\xE9mico que el de las tablas"},
    {EntryKind::kSolutionOfEarlierTables, Severity::kInfo, "solution_of_earlier_tables",
     "soluciones hechas con tablas anteriores que significan lo mismo"},
    {EntryKind::kTablesOfBackupSet, Severity::kInfo, "tables_of_backup_set",
     "tablas le\xED"
     "das de una copia de seguridad"},
    {EntryKind::kTablesWithoutRecord, Severity::kInfo, "tables_without_record",
     "tablas sin registro de generaci\xF3n"},
    {EntryKind::kEarlierResultKept, Severity::kInfo, "earlier_result_kept",
     "resultados anteriores guardados"},
    {EntryKind::kUnplacedRow, Severity::kInfo, "unplaced_row",
     "filas de SOLUC sin colocar (DIA 0)"},
    {EntryKind::kUnmappedKey, Severity::kWarning, "unmapped_key",
     "claves de lecciones no encontradas"},
    {EntryKind::kUnknownTeacherRows, Severity::kWarning, "unknown_teacher_rows",
     "profesores de SOLUC que no est\xE1n en PROFT"},
    {EntryKind::kTeacherWithoutLessons, Severity::kInfo, "teacher_without_lessons",
     "profesores sin lecciones"},
    {EntryKind::kUncountedSolutionRows, Severity::kWarning, "uncounted_solution_rows",
     "tablas SOLUC con filas que su cabecera no cuenta (no le\xED"
     "das)"},
    {EntryKind::kNoLessons, Severity::kWarning, "no_lessons",
     "soluciones sin ninguna lecci\xF3n: el resultado no tiene horario"},
};

// Walks the table from the start and returns the first row whose kind matches. If no row matches,
// it falls back to kKinds[0], so that every kind still gets a severity, an id and a label.
const KindText& TextOf(EntryKind kind) {
  for (const KindText& text : kKinds) {
    if (text.kind == kind) return text;
  }
  return kKinds[0];
}

}  // namespace

// Each accessor does its own search, so a caller that wants several texts of one kind pays for one
// search per call.
Severity SeverityOf(EntryKind kind) { return TextOf(kind).severity; }
const char* KindId(EntryKind kind) { return TextOf(kind).id; }
const char* KindLabel(EntryKind kind) { return TextOf(kind).label; }

}  // namespace tv
