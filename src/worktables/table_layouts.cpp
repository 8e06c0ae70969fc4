/*
 * Turns a table's constant layout into the owned field and index definitions a table creation
 * takes, and names its files.
 */
#include "worktables/table_layouts.h"

#include "worktables/table_location.h"

namespace tv::worktables {

std::vector<FieldDef> TableLayout::FieldDefs() const {
  std::vector<FieldDef> defs;
  defs.reserve(fields.size());
  for (const FieldLayout& field : fields) defs.push_back(field.Def());
  return defs;
}

std::vector<IndexDef> TableLayout::IndexDefs() const {
  // A layout without an index gives no tags, so the created table gets no production index.
  if (!index) return {};
  return {IndexDef{std::string(index->tag), std::string(index->field)}};
}

std::string TableLayout::DataFileName() const { return worktables::DataFileName(name); }

std::string TableLayout::IndexFileName() const { return worktables::IndexFileName(name); }

}  // namespace tv::worktables
