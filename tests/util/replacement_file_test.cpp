// A file written beside its target and moved over it once complete: it replaces an earlier
// file, clears what an interrupted writer left beside it, and a failure names the target
// (with the writer's prefix) and leaves no file behind.
#include "util/replacement_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "file_bytes.h"
#include "temp_folder.h"
#include "util/run_error.h"

namespace tv {
namespace {

namespace fs = std::filesystem;

using testing_support::ReadBytes;
using testing_support::TempFolder;

void Save(const fs::path& target, const std::string& bytes, const std::string& prefix = {}) {
  ReplacementFile out(target, prefix);
  out.Append(bytes);
  out.Commit();
}

// The message of the RunError that saving to `target` throws, or "" when it throws none.
std::string ErrorSaving(const fs::path& target, const std::string& prefix = {}) {
  try {
    Save(target, "<SERVICIO/>\n", prefix);
  } catch (const RunError& error) {
    return error.message();
  }
  return "";
}

std::ptrdiff_t FilesIn(const fs::path& folder) {
  return std::distance(fs::directory_iterator(folder), fs::directory_iterator());
}

TEST(ReplacementFile, WritesTheFileAndReplacesAnEarlierOne) {
  const TempFolder temp;
  const fs::path target = temp.Path() / "ResultadoVelorcentro.xml";
  { std::ofstream(target) << "antiguo"; }
  Save(target, "<SERVICIO><a>1</a></SERVICIO>\n");
  EXPECT_EQ(ReadBytes(target), "<SERVICIO><a>1</a></SERVICIO>\n");
  EXPECT_EQ(FilesIn(temp.Path()), 1);
}

TEST(ReplacementFile, ClearsWhatAnInterruptedWriterLeftAndNothingElse) {
  const TempFolder temp;
  const fs::path target = temp.Path() / "Velorim.ini";
  const char* const left[] = {"Velorim.ini.tmp1a2b", "Velorim.ini.tmpFF"};
  const char* const kept[] = {"Velorim.ini.tmp", "Velorim.ini.tmpx1", "Otro.ini.tmp1a2b",
                              "Velorim.ini.bak"};
  for (const char* name : left) std::ofstream(temp.Path() / name) << "a medias";
  for (const char* name : kept) std::ofstream(temp.Path() / name) << "del usuario";
  Save(target, "[R]\n");
  for (const char* name : left) EXPECT_FALSE(fs::exists(temp.Path() / name)) << name;
  for (const char* name : kept) EXPECT_TRUE(fs::exists(temp.Path() / name)) << name;
  EXPECT_EQ(ReadBytes(target), "[R]\n");
}

TEST(ReplacementFile, AFailureLeavesNoFileBehindAndSaysThePrefixFirst) {
  const TempFolder temp;
  // The target is a folder that holds a file: it cannot be replaced by a file.
  const fs::path target = temp.Path() / "ocupado.xml";
  fs::create_directories(target);
  { std::ofstream(target / "dentro.txt") << "x"; }
  const std::string message = ErrorSaving(target);
  EXPECT_NE(message.find("ocupado.xml"), std::string::npos) << message;
  EXPECT_TRUE(fs::is_directory(target));
  EXPECT_EQ(FilesIn(temp.Path()), 1);
  EXPECT_EQ(ErrorSaving(target, "No se puede escribir el archivo X. "),
            "No se puede escribir el archivo X. " + message);
  // And a folder that does not exist, with its prefix too.
  const std::string missing = ErrorSaving(temp.Path() / "no" / "existe.xml", "Prefijo. ");
  EXPECT_EQ(missing.rfind("Prefijo. ", 0), 0u) << missing;
  EXPECT_GT(missing.size(), std::string("Prefijo. ").size());
}

}  // namespace
}  // namespace tv
