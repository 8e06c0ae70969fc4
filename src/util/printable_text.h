// Texts that a person reads, on a terminal, in a message box or in a report. A file's names
// and values reach them through here, so that control characters in them are shown, never
// obeyed (an escape sequence that retitles the window or clears the screen), and a path
// that holds a line break is still one line that can be read back.
#pragma once

#include <string>
#include <string_view>

namespace tv {

// The UTF-8 text with every control character written as an escape: "\x1B" for the
// ASCII ones (and DEL), "\u0090" for the C1 ones. Line feeds and tabs are kept when
// `keep_line_breaks` (a message of several lines), escaped otherwise (one table cell, a
// path).
std::string PrintableText(std::string_view utf8, bool keep_line_breaks);

}  // namespace tv
