// Work tables compared by what they hold: a table or an index written on another day
// differs from one written today in the dates its format carries, and in nothing else.
#pragma once

#include <string>
#include <string_view>

#include "file_bytes.h"

namespace tv::testing_support {

// The bytes of the file `name` (a table, .DBF, or its index, .MDX, in any letter case) with
// the dates of its format set to zero: a table's date of last update; an index's dates of
// creation and update, and each tag's date. Any other file, and a file too short for its
// format, as it is.
std::string WithoutFormatDates(std::string_view name, std::string bytes);
// Every file of `files` so, by its name or its path inside a folder.
Files WithoutFormatDates(Files files);

}  // namespace tv::testing_support
