// The writing side of a dBase table of the work folder, as the export steps use it:
// define the fields and index tags and create the table empty, or open an existing one,
// then append rows field by field. Texts are code page 1252; a text longer than a
// character field is cut to its width. Every failure (a definition that cannot be
// created, a refused open, an unknown field, a value a field cannot take) throws
// RunError naming the file. Closing stores a pending row, writes the header's count and
// date and rebuilds the production index; the object going away closes it too. Reading
// is the read cursor's (Table).
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "worktables/field_defs.h"
#include "worktables/table_location.h"

namespace tv::worktables {

class TableWriter {
 public:
  // A writer on the table `name` of `folder`; the name may carry ".DBF" or not, in any
  // letter case. Nothing is touched on disk yet.
  TableWriter(std::filesystem::path folder, std::string name);
  ~TableWriter();
  TableWriter(TableWriter&&) noexcept;
  TableWriter& operator=(TableWriter&&) noexcept;

  // Definition, for Create.
  void AddField(FieldDef field);
  void AddIndex(IndexDef index);
  // Creates the table empty with exactly the defined fields, in upper-case file
  // names, replacing a table of the same name. The table stays closed.
  void Create();

  // Opens the existing table for appending.
  void Open(OpenMode mode = OpenMode::kShared);
  // Stores a pending row, writes the header and index, releases the file.
  void Close();
  bool IsOpen() const;

  // Append starts a new blank row; the Set functions fill its fields; Post stores it
  // (the next Append and Close store a pending row too).
  void Append();
  void Post();
  void SetText(std::string_view field, std::string_view value);
  void SetBool(std::string_view field, bool value);
  void SetInt(std::string_view field, std::int64_t value);
  void SetFloat(std::string_view field, double value);
  // Field positions, for a step that writes many rows: each name is looked up once, while
  // the table is open.
  std::size_t FieldIndex(std::string_view field) const;
  void SetText(std::size_t field_index, std::string_view value);
  void SetFloat(std::size_t field_index, double value);

  // Called whenever SetText stores into a character field a text whose trailing blanks
  // aside is longer than the field, which keeps only its first `width` characters; with
  // the field's name and the whole value. Nothing changes in what is stored.
  using CutObserver =
      std::function<void(std::string_view field, std::string_view value, std::size_t width)>;
  void OnTextCut(CutObserver observer);

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace tv::worktables
