#include "temp_folder.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cctype>
#include <chrono>
#include <random>
#include <string>
#include <system_error>

namespace tv::testing_support {

namespace fs = std::filesystem;

namespace {

std::string TestName() {
  const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
  if (info == nullptr) return "x";
  std::string name;
  for (const char c : std::string(info->name())) {
    name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
  }
  return name;
}

}  // namespace

TempFolder::TempFolder() {
  static std::atomic<unsigned> counter{0};
  static const unsigned process_mark = std::random_device()();
  const auto stamp = std::chrono::steady_clock::now().time_since_epoch().count();
  path_ =
      fs::temp_directory_path() / ("tv_" + TestName() + "_" + std::to_string(process_mark) + "_" +
                                   std::to_string(stamp) + "_" + std::to_string(counter++));
  fs::create_directories(path_);
}

TempFolder::~TempFolder() {
  // Windows deletes no read-only file, and no folder cannot be entered elsewhere.
  std::error_code ignored;
  for (auto it = fs::recursive_directory_iterator(path_, ignored);
       !ignored && it != fs::recursive_directory_iterator(); it.increment(ignored)) {
    fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ignored);
  }
  ignored.clear();
  fs::permissions(path_, fs::perms::owner_all, fs::perm_options::add, ignored);
  fs::remove_all(path_, ignored);
}

}  // namespace tv::testing_support
