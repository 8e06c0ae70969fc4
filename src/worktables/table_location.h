// Where a table lives: a folder and a table name, which may carry ".DBF" or not, in any
// letter case. The table's files are found whatever the letter case of their names on
// disk; a table that is created gets upper-case names. Nothing is touched on disk until
// a caller opens or creates the table.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace tv::worktables {

enum class OpenMode { kShared, kExclusive };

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

 private:
  std::filesystem::path folder_;
  std::string base_;
};

}  // namespace tv::worktables
