/*
 * Binds the export's reading to ExchangeDocument: a file is loaded keeping only the catalogue's
 * blocks, and records, fields and the year code come from the document's lookups.
 */
#include "exchange/block_reader.h"

namespace tv {

const std::vector<std::string> kBlockCatalogue = {
    "MATERIAS",          "ACTIVIDADES", "EMPLEADOS",          "DEPENDENCIAS",
    "CURSOS_DEL_CENTRO", "UNIDADES",    "JORNADAS_ESCOLARES", "TRAMOS_HORARIOS"};

ExchangeDocument LoadExchangeFile(const std::filesystem::path& file) {
  return ExchangeDocument::Load(file, kBlockCatalogue);
}

BlockRecords SelectBlockRecords(const ExchangeDocument& document, std::string_view block) {
  return document.Records(block);
}

std::size_t CatalogueRecordCount(const ExchangeDocument& document) {
  std::size_t count = 0;
  // A catalogue name absent from the file adds zero.
  for (const std::string& block : kBlockCatalogue) count += document.Records(block).size();
  return count;
}

RecordFieldList RecordFields(BlockRecord record) { return record.Fields(); }

std::string FieldText(const RecordFieldList& fields, std::size_t position) {
  // A missing position reads as empty, not as a failure.
  if (position >= fields.size()) return "";
  return std::string(fields[position]);
}

std::optional<std::string> YearCode(const ExchangeDocument& document) {
  return document.YearCode();
}

}  // namespace tv
