// Writing a document's prolog (Prolog): its nodes outside the root element as a file written
// from it begins, each as pugixml writes it, without white space added, then a line break,
// all in the encoding the input's declaration asks for. For src/exchange only (it takes
// pugixml's nodes). Nothing here fails.
#pragma once

#include <pugixml.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "exchange/output_encoding.h"
#include "exchange/xml_document.h"

namespace tv::xml {

// Appends `node` as pugixml writes it without adding white space, then a line break, both
// in `encoding`.
void AppendNodeLine(std::string& out, pugi::xml_node node, Encoding encoding);

// The document-level nodes outside the root element one a line (AppendNodeLine), in the
// encoding the declaration asks for (`declared`, the encoding it names as written, "" without
// one), and that encoding: UTF-16 for "UTF-16" (little-endian, after a byte order mark),
// "UTF-16LE" and "UTF-16BE"; UTF-8 for all else, where a declaration that names an 8-bit
// encoding (ISO-8859-1, windows-1252) is written naming "UTF-8", so that it agrees with the
// bytes.
Prolog WriteProlog(const std::vector<pugi::xml_node>& outside_root, std::string_view declared);

}  // namespace tv::xml
