#include "export/teacher_table.h"

#include "export/block_rows.h"
#include "util/text.h"

namespace tv {

namespace teacher_table = worktables::teacher_table;

void BuildTeacherTable(ExportContext& context) {
  worktables::TableWriter table = context.tables.RecreateWorkTable(teacher_table::kTable);
  CodeList used(CodeList::Case::kIgnored);
  table.Open();
  // The report names a teacher by its key and, once the record is kept, by the name made
  // below.
  const BlockWalk walk{.block = "EMPLEADOS", .key_field = 0};
  WriteBlockRows(context, table, "PROFT", walk, [&](const StepRecord& record) -> std::size_t {
    const std::string key = record.Text(0);
    const std::string post = record.Text(1);
    const std::string department = record.Text(2);
    std::string name;
    std::string initials;
    const char* separators[] = {"", " ", ", "};
    for (std::size_t part = 0; part < 3; ++part) {
      // The initials come from the untrimmed texts, so a leading blank counts.
      const std::string text = FieldText(record.fields, 3 + part);
      if (!text.empty()) initials += text.front();
      name += separators[part] + AllTrim(text);
    }
    record.info.name = name;
    const auto code = used.GiveOut(initials, initials);
    if (!code) {
      throw NoFreeCode("el profesor", name, " (X_EMPLEADO '" + key + "')", initials, record.info);
    }
    NoteIfNumbered(context, record.info, initials, *code, "PROFT.ABREV", "el profesor");
    table.Append();
    table.SetText(teacher_table::kAbrev, *code);
    table.SetText(teacher_table::kNombre, name);
    table.SetText(teacher_table::kDepart, department);
    table.SetText(teacher_table::kXEmpleado, key);
    table.SetText(teacher_table::kFTomaPos, post);
    table.Post();
    return 1;
  });
}

}  // namespace tv
