// A file written beside its target and moved over it once complete: it replaces an earlier
// file, and a failure names the target and leaves no file behind.
#include "exchange/replacing_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "file_bytes.h"
#include "temp_folder.h"
#include "util/run_error.h"

namespace tv::xml {
namespace {

namespace fs = std::filesystem;

using testing_support::ReadBytes;
using testing_support::TempFolder;

void Save(const fs::path& target, const std::string& bytes) {
  ReplacingFile out(target);
  out.Write(bytes);
  out.Commit();
}

// The message of the RunError that saving to `target` throws, or "" when it throws none.
std::string ErrorSaving(const fs::path& target) {
  try {
    Save(target, "<SERVICIO/>\n");
  } catch (const RunError& error) {
    return error.message();
  }
  return "";
}

TEST(ReplacingFile, WritesTheFileAndReplacesAnEarlierOne) {
  const TempFolder temp;
  const fs::path target = temp.Path() / "ResultadoVelorcentro.xml";
  { std::ofstream(target) << "antiguo"; }
  Save(target, "<SERVICIO><a>1</a></SERVICIO>\n");
  EXPECT_EQ(ReadBytes(target), "<SERVICIO><a>1</a></SERVICIO>\n");
  EXPECT_EQ(std::distance(fs::directory_iterator(temp.Path()), fs::directory_iterator()), 1);
}

TEST(ReplacingFile, AFailureLeavesNoFileBehind) {
  const TempFolder temp;
  // The target is a folder that holds a file: it cannot be replaced by a file.
  const fs::path target = temp.Path() / "ocupado.xml";
  fs::create_directories(target);
  { std::ofstream(target / "dentro.txt") << "x"; }
  const std::string message = ErrorSaving(target);
  EXPECT_NE(message.find("ocupado.xml"), std::string::npos) << message;
  EXPECT_TRUE(fs::is_directory(target));
  EXPECT_EQ(std::distance(fs::directory_iterator(temp.Path()), fs::directory_iterator()), 1);
  // And a folder that does not exist.
  EXPECT_FALSE(ErrorSaving(temp.Path() / "no" / "existe.xml").empty());
}

}  // namespace
}  // namespace tv::xml
