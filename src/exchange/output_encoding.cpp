/*
 * Turns UTF-8 into UTF-16 by decoding each sequence into a code point and writing it as one or two
 * 16-bit units in the chosen byte order; UTF-8 is appended unchanged.
 */
#include "exchange/output_encoding.h"

namespace tv::xml {

void AppendEncoded(std::string& out, std::string_view utf8, Encoding encoding) {
  if (encoding == Encoding::kUtf8) {
    out += utf8;
    return;
  }
  const bool little = encoding == Encoding::kUtf16Le;
  auto unit = [&](char32_t u) {
    const char bytes[2] = {static_cast<char>(little ? u & 0xFF : u >> 8),
                           static_cast<char>(little ? u >> 8 : u & 0xFF)};
    out.append(bytes, 2);
  };
  for (std::size_t i = 0; i < utf8.size();) {
    const auto b = static_cast<unsigned char>(utf8[i]);
    if (b < 0x80) {  // most of the text
      unit(b);
      ++i;
      continue;
    }
    const std::size_t extra = b >= 0xF0 ? 3 : b >= 0xE0 ? 2 : 1;
    // The lead byte keeps 0x1F, 0x0F or 0x07 bits: "é" (C3 A9) gives 0xE9.
    char32_t cp = b & (0x3F >> extra);
    for (std::size_t k = 1; k <= extra && i + k < utf8.size(); ++k) {
      cp = (cp << 6) | (static_cast<unsigned char>(utf8[i + k]) & 0x3F);
    }
    i += extra + 1;
    // A surrogate pair: U+1F600 gives D83D DE00.
    if (cp >= 0x10000) {
      cp -= 0x10000;
      unit(0xD800 + (cp >> 10));
      unit(0xDC00 + (cp & 0x3FF));
    } else {
      unit(cp);
    }
  }
}

}  // namespace tv::xml
