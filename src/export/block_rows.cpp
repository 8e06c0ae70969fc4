/*
 * Implements the record loop that every table step shares. It reads the block's records and names
 * each one for the report in `record`, which both the cut watch and each StepRecord refer to. It
 * skips records with at most one field and sums the rows `write` reports.
 */
#include "export/block_rows.h"

#include "util/text.h"

namespace tv {

std::string StepRecord::Text(std::size_t position) const {
  return AllTrim(FieldText(fields, position));
}

void WriteBlockRows(ExportContext& context, worktables::TableWriter& table,
                    const std::string& table_name, const BlockWalk& walk,
                    const std::function<std::size_t(const StepRecord&)>& write) {
  const BlockRecords records = SelectBlockRecords(context.document, walk.block);
  RecordInfo record{walk.block};
  context.WatchCuts(table, table_name, record, walk.cut_by_design);
  std::size_t rows = 0;
  for (std::size_t index = 0; index < records.size(); ++index) {
    const RecordFieldList fields = RecordFields(records[index]);
    const StepRecord step_record{index, fields, record};
    // Assigned after step_record is built: its info refers to `record`, so the step sees this
    // record's names. A skipped record is named before it is noted.
    record = {walk.block, index, step_record.Text(walk.key_field),
              walk.name_field ? step_record.Text(*walk.name_field) : std::string()};
    if (SkippedByTableSteps(fields)) {
      if (walk.note_skipped) NoteTooFewFields(context, record, fields);
      continue;
    }
    rows += write(step_record);
  }
  // Reached only when no `write` call throws.
  table.Close();
  context.Count(table_name, rows);
}

}  // namespace tv
