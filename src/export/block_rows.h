// What the table steps of the export share when they write a table from a data block:
// the block's records in document order, each named for the report; a record with at
// most one field skipped (and noted); every text the table cuts noted as a text of the
// record at hand; the table closed and its rows counted at the end. Each step keeps only
// its own rules: what it writes for a record.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "exchange/block_reader.h"
#include "export/export_context.h"

namespace tv {

// A block record that a step writes rows from.
struct StepRecord {
  std::size_t index;  // from 0, in the block
  const RecordFieldList& fields;
  RecordInfo& info;  // how the report names the record; the step may complete it

  // The text of a record field without blanks around it.
  std::string Text(std::size_t position) const;
};

// How a step reads its data block.
struct BlockWalk {
  std::string block;  // the data block's seq
  // The fields whose texts name a record in the report: its key and, when there is one,
  // its name. A record is named before it is skipped or handed to the step.
  std::size_t key_field = 0;
  std::optional<std::size_t> name_field = std::nullopt;
  // Whether a record with at most one field is noted when skipped; a step that reads a
  // block an earlier step has read passes over such records silently.
  bool note_skipped = true;
  // Fields meant to keep only a part of their text: their cuts are not noted.
  std::vector<std::string> cut_by_design = {};
};

// Writes the rows of one data block into `table` (open), named `table_name` in the report:
// hands every record with two or more fields to `write`, which appends and posts the
// record's rows and returns how many it posted (none for a record it leaves out). Then
// closes the table and counts its rows under `table_name`. What `write` throws ends the
// walk with the table open.
void WriteBlockRows(ExportContext& context, worktables::TableWriter& table,
                    const std::string& table_name, const BlockWalk& walk,
                    const std::function<std::size_t(const StepRecord&)>& write);

}  // namespace tv
