#include "export/export_context.h"

#include <algorithm>
#include <memory>
#include <set>
#include <tuple>

#include "util/text.h"

namespace tv {

ExportContext::ExportContext(const ExchangeDocument& document, worktables::WorkFolder& tables,
                             std::filesystem::path program_folder, UserInterface& ui)
    : document(document), tables(tables), program_folder(std::move(program_folder)), ui(ui) {
  // The steps note one thing a block record at most in the usual file (a code numbered, a
  // name met before): room for that many entries is taken at once, so that the list does not
  // move them all again each time it grows (room not written to takes no memory).
  entries.reserve(CatalogueRecordCount(document));
}

std::string RecordPlace(const std::string& block, std::size_t index) {
  return " (bloque " + block + ", registro " + std::to_string(index + 1) + ")";
}

void ExportContext::Note(EntryKind kind, const RecordInfo& record, std::string reason,
                         std::string field, std::string value, std::string detail) {
  if (detail.empty() && !field.empty()) detail = Joined({field, " '", value, "'"});
  entries.push_back(ReportEntry{kind, record.block, record.index + 1, record.key, record.name,
                                std::move(field), std::move(value), std::move(reason),
                                std::move(detail)});
}

void ExportContext::WatchCuts(worktables::TableWriter& table, const std::string& table_name,
                              const RecordInfo& record, std::vector<std::string> cut_by_design) {
  // A row written again and again for one record (a slot for every day, a load for every
  // group) is noted once.
  auto noted = std::make_shared<std::set<std::tuple<std::string, std::size_t, std::string>>>();
  table.OnTextCut([this, table_name, &record, cut_by_design = std::move(cut_by_design), noted](
                      std::string_view field, std::string_view value, std::size_t width) {
    const std::string name(field);
    if (std::find(cut_by_design.begin(), cut_by_design.end(), name) != cut_by_design.end()) {
      return;
    }
    if (!noted->emplace(record.block, record.index, name).second) return;
    Note(EntryKind::kCutText, record,
         "El texto tiene " + std::to_string(value.size()) + " caracteres y solo caben " +
             std::to_string(width) + ": se guarda '" + std::string(value.substr(0, width)) + "'.",
         table_name + "." + name, std::string(value),
         table_name + "." + name + ", " + std::to_string(width) + " caracteres");
  });
}

void NoteIfNumbered(ExportContext& context, const RecordInfo& record, const std::string& first_try,
                    const std::string& code, const std::string& field, const std::string& what) {
  const std::string taken = RTrim(first_try);
  if (code == taken) return;
  context.Note(EntryKind::kNumberedCode, record,
               Joined({"El c\xF3"
                       "digo '",
                       taken, "' ya estaba dado: ", what, " recibe '", code, "'."}),
               field, code);
}

RunError NoFreeCode(const std::string& what, const std::string& name, const std::string& detail,
                    const std::optional<std::string>& base, const RecordInfo& record) {
  std::string message =
      "No queda ning\xFAn c\xF3"
      "digo libre para " +
      what + " '" + name + "'" + detail +
      ": todos los c\xF3"
      "digos numerados";
  if (base) message += " de '" + *base + "'";
  return RunError(message + " est\xE1n ocupados" + RecordPlace(record.block, record.index));
}

void NoteTooFewFields(ExportContext& context, const RecordInfo& record,
                      const RecordFieldList& fields) {
  std::string reason =
      fields.empty() ? std::string("El registro est\xE1 vac\xEDo")
                     : "El registro solo tiene un dato ('" + AllTrim(FieldText(fields, 0)) + "')";
  context.Note(EntryKind::kSkippedRecord, record, reason + " y se deja fuera.", {}, {},
               record.block + ": " + std::to_string(fields.size()) +
                   (fields.size() == 1 ? " campo dato" : " campos dato") +
                   "; hacen falta al menos 2");
}

}  // namespace tv
