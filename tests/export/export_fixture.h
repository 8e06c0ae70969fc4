// Test fixtures of the export: exchange files written from a few blocks, a front end
// that answers from a script, a program folder with a level table, and reading tables
// and whole folders back.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "file_bytes.h"
#include "level_table.h"
#include "scripted_ui.h"
#include "temp_folder.h"
#include "text_rows.h"
#include "util/run_outcome.h"
#include "worktables/table_layouts.h"

namespace tv::testing_support {

// A data block: its seq and its records, each a list of field texts (UTF-8).
struct Block {
  std::string seq;
  std::vector<std::vector<std::string>> records;
};

// An exchange file holding these blocks, in this order.
std::string ExchangeXml(const std::vector<Block>& blocks);

// One frame "1" with one slot, so that a file passes the time-slot step.
Block OneFrame();
Block OneSlot();

// A fresh temporary folder with a work folder and a program folder holding a level table.
class ExportTest : public ::testing::Test {
 protected:
  void SetUp() override;

  // Writes NIVELEX.DBF with these rows (field names as given, e.g. cut to ten).
  void WriteLevelTable(const LevelRows& rows,
                       std::string_view key_field = worktables::level_table::kXOfertaMatrig,
                       std::string_view level_field = worktables::level_table::kNivelAbrev);

  // Writes the exchange file and runs the export on it; the file becomes ui.file.
  RunReport Export(const std::string& xml);
  RunReport Export(const std::vector<Block>& blocks);

  // The rows of a work table, each as the texts of the named fields.
  Rows ReadRows(const std::string& table, const std::vector<std::string>& fields) const;
  // One field of every row.
  std::vector<std::string> Column(const std::string& table, const std::string& field) const;

  TempFolder temp_;
  const std::filesystem::path root_ = temp_.Path();
  RunFolders folders_;
  ScriptedUi ui_;
  std::filesystem::path selected_;
};

// Every file and folder below a folder, as AllFiles gives them, but for a lock file that
// its run has let go.
Files Snapshot(const std::filesystem::path& folder);

// Code page 1252 from UTF-8, for expected texts.
std::string L(const std::string& utf8);

}  // namespace tv::testing_support
