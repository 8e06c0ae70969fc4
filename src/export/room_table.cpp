/*
 * Recreates the room table from the DEPENDENCIAS block, one row per record, each with a code that
 * is unique when letter case is ignored.
 */
#include "export/room_table.h"

#include "export/block_rows.h"
#include "util/text.h"

namespace tv {

namespace room_table = worktables::room_table;

void BuildRoomTable(ExportContext& context) {
  worktables::TableWriter table = context.tables.RecreateWorkTable(room_table::kTable);
  CodeList used(CodeList::Case::kIgnored);
  table.Open();
  const BlockWalk walk{.block = "DEPENDENCIAS", .key_field = 0, .name_field = 1};
  WriteBlockRows(context, table, "AULAT", walk, [&](const StepRecord& record) -> std::size_t {
    std::string key = record.Text(0);
    const std::string name = record.Text(1);
    // A record without a key makes its code from the left part of its name, six characters long.
    if (key.empty()) key = LeftPart(name, 6);
    const std::string first_try = StoredCode(RTrim(key));
    const auto code = used.GiveOut(first_try, key);
    // When no free code is left the whole export ends; a code that differs from the first try is
    // noted.
    if (!code) throw NoFreeCode("la dependencia", name, "", key, record.info);
    NoteIfNumbered(context, record.info, first_try, *code, "AULAT.ABREV", "la dependencia");
    table.Append();
    table.SetText(room_table::kAbrev, *code);
    table.SetText(room_table::kNombre, name);
    table.SetText(room_table::kDepCentro, "");
    table.Post();
    return 1;
  });
}

}  // namespace tv
