// The exchange files of tests/exchange/fixtures, which hold one school in the encodings real
// files use, and the field by which the tests see that each reads right.
#pragma once

#include <filesystem>
#include <string>

#include "exchange/block_reader.h"
#include "exchange/xml_document.h"

namespace tv::xml {

inline std::filesystem::path Fixture(const std::string& name) {
  return std::filesystem::path(TV_SOURCE_DIR) / "tests" / "exchange" / "fixtures" / name;
}

// The second field of the first EMPLEADOS record: "\xD1and\xFA P\xE9rez" in every fixture.
inline std::string SecondFieldOfFirstEmployee(const ExchangeDocument& document) {
  const BlockRecords records = SelectBlockRecords(document, "EMPLEADOS");
  if (records.empty()) return "<no records>";
  return FieldText(RecordFields(records[0]), 1);
}

}  // namespace tv::xml
