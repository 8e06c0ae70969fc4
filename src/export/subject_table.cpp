/*
 * Writes the subject table in two steps that share the context's code list and name map.
 * BuildSubjectTable recreates the table from the MATERIAS records, one row per name, ignoring the
 * case of a to z. AddActivities then reopens the table for appending and adds the ACTIVIDADES
 * records as task rows, so it runs after the build. At its end it resets the shared list and map
 * for the steps that follow.
 */
#include "export/subject_table.h"

#include "export/block_rows.h"
#include "export/subject_code.h"
#include "util/text.h"

namespace tv {

namespace subject_table = worktables::subject_table;

void BuildSubjectTable(ExportContext& context) {
  worktables::TableWriter table = context.tables.RecreateWorkTable(subject_table::kTable);
  table.Open();
  // The long code is meant to keep only the first ten characters.
  const BlockWalk walk{
      .block = "MATERIAS", .key_field = 1, .name_field = 2, .cut_by_design = {"CODLARGO"}};
  WriteBlockRows(context, table, "ASIGNOMT", walk, [&](const StepRecord& record) -> std::size_t {
    const std::string& name = record.info.name;  // field 2
    if (name.empty()) {
      // No character to make a code from: not a subject.
      context.Note(EntryKind::kSkippedRecord, record.info,
                   "La materia no tiene nombre y se deja fuera.", {}, {},
                   "MATERIAS: el dato 2 (nombre) est\xE1 vac\xEDo");
      // The count returned is the number of rows written for the record, here none.
      return 0;
    }
    const SubjectCode made = MakeSubjectCode(name);
    // A subject whose name was written before, ignoring the case of a to z, is left out:
    // its loads take the code of the row written.
    const auto [written, fresh] = context.used_names.try_emplace(UpperAscii(name));
    if (!fresh) {
      context.Note(EntryKind::kRepeatedSubject, record.info,
                   Joined({"Sus horas de clase llevan el c\xF3"
                           "digo de la primera con este nombre, '",
                           written->second, "'."}),
                   "ASIGNOMT.COD", written->second,
                   Joined({"ASIGNOMT ya tiene NOMBRE '", name,
                           "' (sin distinguir a-z de A-Z): ninguna fila nueva; ASIGT.CASIG '",
                           written->second, "'"}));
      return 0;
    }
    const auto code = context.used_codes.GiveOut(made.code, made.code);
    // A subject with no free code left ends the whole export.
    if (!code) throw NoFreeCode("la materia", name, "", made.code, record.info);
    written->second = *code;
    NoteIfNumbered(context, record.info, made.code, *code, "ASIGNOMT.COD", "la materia");
    table.Append();
    table.SetText(subject_table::kCod, *code);
    table.SetText(subject_table::kCodLargo, made.long_code);
    table.SetText(subject_table::kNombre, name);
    table.SetBool(subject_table::kEsTarea, false);
    table.Post();
    return 1;
  });
}

void AddActivities(ExportContext& context) {
  worktables::TableWriter table = context.tables.AppendToWorkTable(subject_table::kTable.name);
  const BlockWalk walk{.block = "ACTIVIDADES", .key_field = 1, .name_field = 2};
  WriteBlockRows(context, table, "ASIGNOMT", walk, [&](const StepRecord& record) -> std::size_t {
    const std::string name = record.Text(2);
    // An activity's code goes into COD and CODTAREA exactly as the record gives it, without
    // passing through the shared code list. CODLARGO takes the left part of the name, eight
    // characters long.
    const std::string code = record.Text(1);
    table.Append();
    table.SetText(subject_table::kCod, code);
    table.SetText(subject_table::kCodLargo, LeftPart(name, 8));
    table.SetText(subject_table::kNombre, name);
    table.SetText(subject_table::kCodTarea, code);
    table.SetBool(subject_table::kEsTarea, true);
    table.Post();
    return 1;
  });
  // Once the activities are written, the code list is replaced by one that tells letter case
  // apart, and the names are forgotten.
  context.used_codes = CodeList(CodeList::Case::kSensitive);
  context.used_names.clear();
}

}  // namespace tv
