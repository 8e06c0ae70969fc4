// The message of an exchange file that is not well-formed XML: the parser's reason, in
// Spanish, and the line and column where the fault lies, counted in the file's text as
// UTF-8. These functions build the RunError; the callers throw it. For src/exchange only
// (it names pugixml's parse status).
#pragma once

#include <cstddef>
#include <pugixml.hpp>
#include <string>
#include <string_view>

#include "util/run_error.h"

namespace tv::xml {

// "The file `name` is not well-formed XML: `reason` (line, column)", the place being that
// of the byte `offset` in `utf8`, the file's text: both from 1, the column counted in
// characters, a line ending at "\n", "\r\n" or a lone "\r".
RunError NotWellFormed(const std::string& name, std::string_view utf8, std::size_t offset,
                       const std::string& reason);

// Throws the RunError of an empty file when `utf8` is empty or holds only white space.
void RequireNotBlank(std::string_view utf8, const std::string& name);
// The part of a file's text a document is read from. XML holds no NUL character: NUL
// characters alone at the end (a file padded with zeros) are left out, and any other one is
// refused where it is, so that no reader stops at it and takes what came before for the
// whole file.
std::string_view TextBeforeNul(std::string_view utf8, const std::string& name);

// The parser's reason for a status other than success, as the messages give it.
std::string ParseReason(pugi::xml_parse_status status);

}  // namespace tv::xml
