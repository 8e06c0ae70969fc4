// How a caller defines the fields and index tags of a work table. Names are given in any
// letter case; a table is created with them in upper case.
#pragma once

#include <string>

namespace tv::worktables {

// The four field types the system defines. Their physical dBase types are fixed in one
// place (field_types.h): character C n, integer N 11.0, floating-point N 20.4, logical L 1.
enum class FieldType { kCharacter, kInteger, kFloat, kLogical };

struct FieldDef {
  std::string name;
  FieldType type = FieldType::kCharacter;
  int size = 0;  // width of a character field; ignored for the other types
};

// An index tag of the production .MDX file: ascending, not unique, on one field.
struct IndexDef {
  std::string tag;
  std::string field;
};

}  // namespace tv::worktables
