// Folders of one test or fuzz run: made new and unique, emptied, removed whatever they hold.
#pragma once

#include <filesystem>
#include <string>

namespace tv::testing_support {

// A new empty folder under `base`, named "tv_" + `name` and marks that make it unique within
// and across processes.
std::filesystem::path MakeUniqueFolder(const std::filesystem::path& base, const std::string& name);

// Removes a folder and all it holds, read-only files and folders that cannot be entered
// included (Windows deletes no read-only file); errors are ignored.
void RemoveFolder(const std::filesystem::path& folder);

// Removes everything inside a folder and keeps the folder; errors are ignored.
void EmptyFolder(const std::filesystem::path& folder);

// A new folder of this process, named after `name`, in memory where the system offers a
// memory-backed folder (/dev/shm) and in its temporary folder elsewhere; removed when the
// process ends. For a fuzz target, which writes its files anew on every input.
std::filesystem::path ScratchFolder(const std::string& name);

}  // namespace tv::testing_support
