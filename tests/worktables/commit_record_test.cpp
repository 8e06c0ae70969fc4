// The commit record as a later run reads it back: a record the program wrote reads back the
// same, and a record that is not one it could have written (cut short, damaged, naming
// something that is not a plain file of the work folder) reads as nothing, so that no run
// acts on it.
#include <gtest/gtest.h>

#include <string>

#include "worktables/folder_commit.h"

namespace tv::worktables {
namespace {

using namespace std::string_literals;

const std::string kWhole =
    "TransVelorOrtelia commit 1\nstaging\t.transvelor-export\nbackup\t20261210-170332\n"
    "put\tPROFT.DBF\tPROFT.DBF\ndrop\tDIASHORAST2.MDX\nend\n";

TEST(CommitRecordTest, WhatIsWrittenReadsBack) {
  const auto record = CommitRecord::Parse(kWhole);
  ASSERT_TRUE(record.has_value());
  EXPECT_EQ(record->staging, ".transvelor-export");
  EXPECT_EQ(record->backup, "20261210-170332");
  ASSERT_EQ(record->moves.size(), 1u);
  EXPECT_EQ(record->drops, std::vector<std::string>{"DIASHORAST2.MDX"});
  EXPECT_EQ(CommitRecord::Parse(record->Serialize()), record);
}

TEST(CommitRecordTest, ARecordTheProgramCouldNotHaveWrittenReadsAsNothing) {
  const auto with = [](const std::string& line) {
    std::string text = kWhole;
    return text.insert(text.find("end\n"), line);
  };
  const struct {
    const char* what;
    std::string text;
  } cases[] = {
      {"cut short", kWhole.substr(0, kWhole.size() - 1)},
      {"another format", "TransVelorOrtelia commit 2" + kWhole.substr(26)},
      {"a line after its end", kWhole + "drop\tPROFT.DBF\n"},
      {"a name in another folder", with("drop\t../SOLUC.DBF\n")},
      {"the folder itself", with("drop\t.\n")},
      // Found by fuzzing: the system reads a name up to its first NUL, so this one named
      // Velorim's solution to the commit.
      {"a NUL inside a name", with("drop\tSOLUC.DBF\0\0\0\n"s)},
      {"a control character inside a name", with("put\tPROFT.DBF\x01\tPROFT.DBF\n")},
      {"an unknown line", with("move\tPROFT.DBF\n")},
  };
  for (const auto& [what, text] : cases) {
    EXPECT_FALSE(CommitRecord::Parse(text).has_value()) << what;
  }
}

}  // namespace
}  // namespace tv::worktables
