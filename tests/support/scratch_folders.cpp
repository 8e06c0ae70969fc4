/*
 * Makes uniquely named folders, empties them, and removes them with everything inside.
 * ScratchFolder keeps every folder it made in one list and removes them all at process exit.
 */
#include "scratch_folders.h"

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <random>
#include <system_error>
#include <vector>

namespace tv::testing_support {

namespace fs = std::filesystem;

fs::path MakeUniqueFolder(const fs::path& base, const std::string& name) {
  static std::atomic<unsigned> counter{0};
  static const unsigned process_mark = std::random_device()();
  const auto stamp = std::chrono::steady_clock::now().time_since_epoch().count();
  // The name joins a random mark per process, a clock reading and a counter that is atomic across
  // threads. For example, tv_Load_3141_98765_0.
  const fs::path folder = base / ("tv_" + name + "_" + std::to_string(process_mark) + "_" +
                                  std::to_string(stamp) + "_" + std::to_string(counter++));
  fs::create_directories(folder);
  return folder;
}

void RemoveFolder(const fs::path& folder) {
  std::error_code ignored;
  for (auto it = fs::recursive_directory_iterator(folder, ignored);
       !ignored && it != fs::recursive_directory_iterator(); it.increment(ignored)) {
    // Owner permissions are added to each entry as it is visited, before the iterator descends
    // into it. This lets folders without entry rights be read and read-only files be removed.
    // Iteration stops at the first error.
    fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ignored);
  }
  ignored.clear();
  fs::permissions(folder, fs::perms::owner_all, fs::perm_options::add, ignored);
  fs::remove_all(folder, ignored);
}

void EmptyFolder(const fs::path& folder) {
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(folder, ec)) fs::remove_all(entry.path(), ec);
}

fs::path ScratchFolder(const std::string& name) {
  std::error_code ec;
  const fs::path memory = "/dev/shm";
  // /dev/shm is used when it is a directory, and the temporary folder otherwise.
  const fs::path base = fs::is_directory(memory, ec) ? memory : fs::temp_directory_path();
  static std::vector<fs::path> made;
  if (made.empty()) {
    // The handler is registered on the first call only, after made is constructed. Because of that
    // it runs before made is destroyed at exit.
    std::atexit([] {
      for (const fs::path& folder : made) RemoveFolder(folder);
    });
  }
  made.push_back(MakeUniqueFolder(base, name));
  return made.back();
}

}  // namespace tv::testing_support
