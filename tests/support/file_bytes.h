// Plain file reading and writing for tests: the bytes as they stand on disk.
#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace tv::testing_support {

// The bytes of a file (none when it cannot be read).
std::string ReadBytes(const std::filesystem::path& file);
// Makes (or replaces) a file holding exactly `bytes`.
void WriteBytes(const std::filesystem::path& file, std::string_view bytes);

// Files by name, with their bytes.
using Files = std::map<std::string, std::string>;

// The plain files directly in a folder; the names of what else it holds (folders) go to
// `others` when given.
Files PlainFiles(const std::filesystem::path& folder, std::vector<std::string>* others = nullptr);

// Everything below a folder: each file by its path from there ("QTEMP/PROFT.DBF") with its
// bytes, and each folder by its path and a final "/" with no bytes.
Files AllFiles(const std::filesystem::path& root);

// Makes `to` a copy of the folder `from` and all it holds, replacing what `to` held.
void CopyFolder(const std::filesystem::path& from, const std::filesystem::path& to);

// Leaves out a work folder's lock file (named `name` among `files`) once its run has let it go:
// empty, it says nothing of what the run did. The first run in a folder makes it, and it stays.
void DropReleasedLock(Files& files, const std::string& name);

}  // namespace tv::testing_support
