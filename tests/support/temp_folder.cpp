/*
 * Gives each test its own folder under the system's temporary folder, named after the test and
 * removed by the destructor.
 */
#include "temp_folder.h"

#include <gtest/gtest.h>

#include <cctype>
#include <string>

#include "scratch_folders.h"

namespace tv::testing_support {

namespace fs = std::filesystem;

namespace {

std::string TestName() {
  const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
  // Outside a running test the name is "x".
  if (info == nullptr) return "x";
  std::string name;
  for (const char c : std::string(info->name())) {
    // Every character that is not a letter or digit becomes an underscore.
    name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
  }
  return name;
}

}  // namespace

TempFolder::TempFolder() : path_(MakeUniqueFolder(fs::temp_directory_path(), TestName())) {}

TempFolder::~TempFolder() { RemoveFolder(path_); }

}  // namespace tv::testing_support
