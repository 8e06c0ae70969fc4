// Turning an exchange file's bytes into UTF-8, whatever their encoding, so that the parser
// always reads UTF-8 and a fault's offset can be turned into the line and column the user
// sees. A byte order mark decides (UTF-8, UTF-16 little- or big-endian); without one, a
// file that begins with "<" as UTF-16 is UTF-16, and any other is read in the encoding its
// XML declaration names: UTF-8 (also US-ASCII, and no encoding named), ISO-8859-1 and
// windows-1252 (both read as windows-1252, as web browsers do).
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace tv::xml {

// The bytes as UTF-8, without a byte order mark. Throws RunError naming the file (`name`)
// when the declared encoding is one we do not read, or is UTF-16 without a byte order
// mark, and, as a file that is not well-formed (with line and column), when the bytes are
// not valid UTF-16 or UTF-8.
// A text in an 8-bit encoding is turned into UTF-8 where it lies when the string has the
// room (see RoomForText), so that the bytes and the text never stand in memory together.
std::string ToUtf8(std::string bytes, const std::string& name);

// The room to take for reading a file of `size` bytes that begins with `start`, so that
// ToUtf8 needs no second copy of it: a file in an 8-bit encoding grows by a byte or two for
// each character outside ASCII, and is given a quarter more than its size.
std::size_t RoomForText(std::string_view start, std::size_t size);

}  // namespace tv::xml
