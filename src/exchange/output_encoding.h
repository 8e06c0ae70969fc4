// The encodings an exchange file is written in: UTF-8, or UTF-16 either way round (the
// encoding of the file read, as its declaration names it). Nothing here fails.
#pragma once

#include <string>
#include <string_view>

namespace tv::xml {

// The character encodings a document is written in.
enum class Encoding { kUtf8, kUtf16Le, kUtf16Be };

// Appends UTF-8 text to `out` in `encoding`.
void AppendEncoded(std::string& out, std::string_view utf8, Encoding encoding);

}  // namespace tv::xml
