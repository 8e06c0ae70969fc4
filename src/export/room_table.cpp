#include "export/room_table.h"

#include "export/block_rows.h"
#include "util/text.h"

namespace tv {

namespace {

using worktables::FieldType;

const std::vector<worktables::FieldDef> kRoomFields = {
    {"ABREV", FieldType::kCharacter, 10},     {"NOMBRE", FieldType::kCharacter, 80},
    {"EDIFICIO", FieldType::kCharacter, 1},   {"MAXALUM", FieldType::kInteger, 0},
    {"DEPCENTRO", FieldType::kCharacter, 10},
};

}  // namespace

void BuildRoomTable(ExportContext& context) {
  worktables::TableWriter table = context.tables.RecreateWorkTable("AULAT", kRoomFields);
  CodeList used(CodeList::Case::kIgnored);
  table.Open();
  const BlockWalk walk{.block = "DEPENDENCIAS", .key_field = 0, .name_field = 1};
  WriteBlockRows(context, table, "AULAT", walk, [&](const StepRecord& record) -> std::size_t {
    std::string key = record.Text(0);
    const std::string name = record.Text(1);
    if (key.empty()) key = LeftPart(name, 6);
    const std::string first_try = StoredCode(RTrim(key));
    const auto code = used.GiveOut(first_try, key);
    if (!code) throw NoFreeCode("la dependencia", name, "", key, record.info);
    NoteIfNumbered(context, record.info, first_try, *code, "AULAT.ABREV", "la dependencia");
    table.Append();
    table.SetText("ABREV", *code);
    table.SetText("NOMBRE", name);
    table.SetText("DEPCENTRO", "");
    table.Post();
    return 1;
  });
}

}  // namespace tv
