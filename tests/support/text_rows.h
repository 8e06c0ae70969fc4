// Rows of texts, as tests read tables and blocks back, and their expected contents.
#pragma once

#include <string>
#include <vector>

namespace tv::testing_support {

using Rows = std::vector<std::vector<std::string>>;

// The same rows with every text turned from UTF-8 to code page 1252: the expected
// contents of a table, written in this file's encoding.
Rows Cp1252(const Rows& utf8_rows);

}  // namespace tv::testing_support
