/*
 * Builds the errors for exchange text that cannot be read as one XML document: every message
 * starts with the file's name, adds a reason, and NotWellFormed appends the line and column that
 * Locate finds by walking the UTF-8 text up to the fault's byte offset. TextBeforeNul and
 * RequireNotBlank check the text before the callers parse it, and ParseReason turns pugixml's
 * status into the reason shown. These functions return the RunError or throw it at once.
 */
#include "exchange/not_well_formed.h"

namespace tv::xml {
namespace {

std::string NotWellFormedStart(const std::string& name) {
  return "El archivo " + name + " no es un XML bien formado: ";
}

struct LineColumn {
  std::size_t line = 1;
  std::size_t column = 1;
};

LineColumn Locate(std::string_view utf8, std::size_t offset) {
  LineColumn where;
  // An offset past the end is clamped, so a fault reported at the text's size points just after
  // its last character.
  if (offset > utf8.size()) offset = utf8.size();
  for (std::size_t i = 0; i < offset; ++i) {
    const char c = utf8[i];
    if (c == '\n' || (c == '\r' && (i + 1 >= utf8.size() || utf8[i + 1] != '\n'))) {
      ++where.line;
      where.column = 1;
    } else if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) {
      ++where.column;
    }
  }
  return where;
}

}  // namespace

RunError NotWellFormed(const std::string& name, std::string_view utf8, std::size_t offset,
                       const std::string& reason) {
  const LineColumn where = Locate(utf8, offset);
  return RunError(NotWellFormedStart(name) + reason + " (l\xEDnea " + std::to_string(where.line) +
                  ", columna " + std::to_string(where.column) + ").");
}

void RequireNotBlank(std::string_view utf8, const std::string& name) {
  if (utf8.find_first_not_of(" \t\r\n") == std::string_view::npos) {
    throw RunError(NotWellFormedStart(name) + "est\xE1 vac\xEDo.");
  }
}

std::string_view TextBeforeNul(std::string_view utf8, const std::string& name) {
  const std::size_t nul = utf8.find('\0');
  if (nul == std::string_view::npos) return utf8;
  // Only zeros after the first NUL means padding: "<a/>\0\0" yields "<a/>", while "<a/>\0x" throws
  // at offset 4.
  if (utf8.find_first_not_of('\0', nul) != std::string_view::npos) {
    throw NotWellFormed(name, utf8, nul,
                        "tiene un car\xE1"
                        "cter nulo");
  }
  return utf8.substr(0, nul);
}

std::string ParseReason(pugi::xml_parse_status status) {
  switch (status) {
    case pugi::status_out_of_memory:
      return "no hay memoria suficiente para leerlo";
    case pugi::status_unrecognized_tag:
      return "etiqueta no reconocida";
    case pugi::status_bad_pi:
      return "declaraci\xF3n o instrucci\xF3n de proceso mal formada";
    case pugi::status_bad_comment:
      return "comentario mal formado";
    case pugi::status_bad_cdata:
      return "secci\xF3n CDATA mal formada";
    case pugi::status_bad_doctype:
      return "declaraci\xF3n de tipo de documento mal formada";
    case pugi::status_bad_pcdata:
      return "texto mal formado";
    case pugi::status_bad_start_element:
      return "etiqueta de apertura mal formada";
    case pugi::status_bad_attribute:
      return "atributo mal formado";
    case pugi::status_bad_end_element:
      return "etiqueta de cierre mal formada";
    case pugi::status_end_element_mismatch:
      return "la etiqueta de cierre no corresponde a la etiqueta abierta";
    case pugi::status_no_document_element:
      return "no tiene elemento ra\xEDz";
    // Statuses not listed above, such as status_io_error or status_append_invalid_root, get the
    // generic reason.
    default:
      return "error del analizador XML";
  }
}

}  // namespace tv::xml
