/*
 * Copies the rows in order, turning each text through Utf8ToCp1252.
 */
#include "text_rows.h"

#include "util/cp1252.h"

namespace tv::testing_support {

Rows Cp1252(const Rows& utf8_rows) {
  Rows out;
  for (const auto& row : utf8_rows) {
    out.emplace_back();
    for (const std::string& text : row) out.back().push_back(Utf8ToCp1252(text));
  }
  return out;
}

}  // namespace tv::testing_support
