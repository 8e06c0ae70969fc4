/*
 * Reads and writes whole files as raw bytes and gathers a folder's files into a map from name to
 * bytes. Because the map sorts its keys, two folders compare equal whatever order the directory
 * listing gave.
 */
#include "file_bytes.h"

#include <fstream>
#include <iterator>

namespace tv::testing_support {

// A file that cannot be opened yields an empty string.
std::string ReadBytes(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteBytes(const std::filesystem::path& file, std::string_view bytes) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

Files PlainFiles(const std::filesystem::path& folder, std::vector<std::string>* others) {
  Files files;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    const std::string name = entry.path().filename().string();
    // Anything that is not a regular file, such as a folder, is not read; only its name is
    // recorded, when others is given.
    if (entry.is_regular_file()) {
      files[name] = ReadBytes(entry.path());
    } else if (others) {
      others->push_back(name);
    }
  }
  return files;
}

Files AllFiles(const std::filesystem::path& root) {
  Files files;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
    // generic_string gives forward slashes on every system, so keys match across platforms. For
    // example, QTEMP and its file give the keys "QTEMP/" and "QTEMP/PROFT.DBF".
    const std::string name = entry.path().lexically_relative(root).generic_string();
    if (entry.is_directory()) {
      files[name + "/"] = "";
    } else {
      files[name] = ReadBytes(entry.path());
    }
  }
  return files;
}

void CopyFolder(const std::filesystem::path& from, const std::filesystem::path& to) {
  // Whatever to held is removed first.
  std::filesystem::remove_all(to);
  std::filesystem::create_directories(to);
  // Entry by entry: MinGW's copy of a folder into an existing one fails ("File exists").
  for (const std::filesystem::directory_entry& entry : std::filesystem::directory_iterator(from)) {
    std::filesystem::copy(entry.path(), to / entry.path().filename(),
                          std::filesystem::copy_options::recursive);
  }
}

void DropReleasedLock(Files& files, const std::string& name) {
  const auto lock = files.find(name);
  // A lock that is missing or holds bytes is left in the map.
  if (lock != files.end() && lock->second.empty()) files.erase(lock);
}

}  // namespace tv::testing_support
