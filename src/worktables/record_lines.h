// The text form the program's own records share (a set's description, a generation record):
// lines ended by a line feed, each a key and its fields separated by tabs. A field may hold
// any byte: '%', the tab, the line breaks and the other control characters stand in it as
// '%' and two upper-case hexadecimal digits, so that a file name with a line break or a tab
// in it stays one field of one line.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tv::worktables {

// The field as it stands in a record line.
std::string EscapeField(std::string_view text);
// The text a field stands for; nothing when a '%' is not followed by two hexadecimal digits.
std::optional<std::string> UnescapeField(std::string_view field);

// A whole line: the key, then each field escaped, each after a tab; ended by a line feed.
std::string RecordLine(std::string_view key, std::initializer_list<std::string_view> fields);

// A size field (a whole number of bytes, in decimal digits alone), or nothing.
std::optional<std::uint64_t> SizeField(std::string_view text);

// The lines of a record, without their line feeds; nothing when the last line has none (a
// record cut short).
std::optional<std::vector<std::string_view>> RecordLines(std::string_view text);
// The tab-separated parts of a line: the key, then the fields as they stand.
std::vector<std::string_view> LineParts(std::string_view line);

// Whether a record may name `name` as a file of the folder it describes: not empty, not "."
// or "..", no folder separator or drive colon, and no control character (the system reads a
// name only up to a NUL, so such a name would stand for another file).
bool IsPlainFileName(std::string_view name);

}  // namespace tv::worktables
