// Where a table lives: a folder and a table name, which may carry ".DBF" or not, in any
// letter case. The table's files are found whatever the letter case of their names on
// disk; a table that is created gets upper-case names. Nothing is touched on disk until
// a caller opens or creates the table.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace tv::worktables {

enum class OpenMode { kShared, kExclusive };

// The files of the table `base` (its name without ".DBF"), as spelled: the data file
// ("ASIGNOMT.DBF") and its production index file ("ASIGNOMT.MDX").
std::string DataFileName(std::string_view base);
std::string IndexFileName(std::string_view base);

// The production index file beside the data file `data_file` as found on disk: the one
// that exists whatever its letter case, or else the data file's name with ".mdx" for a
// ".dbf" and ".MDX" for any other spelling.
std::filesystem::path IndexFileBeside(const std::filesystem::path& data_file);

class TableLocation {
 public:
  TableLocation(std::filesystem::path folder, std::string name);

  const std::filesystem::path& Folder() const { return folder_; }
  // The table name without its ".DBF", as the caller spelled it.
  const std::string& Base() const { return base_; }
  // The data file a creation writes: the upper-case name with ".DBF".
  std::filesystem::path DataPathForCreate() const;
  // The data file that exists, whatever its letter case, or none.
  std::optional<std::filesystem::path> FindDataFile() const;
  // The data file as a text for the messages of a table that is not open.
  std::string MessagePath() const;
  // The index file a creation writes: the upper-case name with ".MDX".
  std::filesystem::path IndexPathForCreate() const;
  // The index file that exists, whatever its letter case, or none.
  std::optional<std::filesystem::path> FindIndexFile() const;

 private:
  std::filesystem::path folder_;
  std::string base_;
};

}  // namespace tv::worktables
