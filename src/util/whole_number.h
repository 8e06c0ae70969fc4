// Whole numbers read from text, as the platform's conversion reads them, and the error it
// raises for a text that is none: "'%s' no es un valor entero válido".
#pragma once

#include <string>

#include "util/run_error.h"

namespace tv {

// The conversion error of a text that is not a whole number that fits 32 bits:
// "'%s' no es un valor entero válido", the text in place of %s.
RunError NotAnInteger(const std::string& text_cp1252);

// Reads a whole number: an optional sign, then decimal digits, or "$" followed by
// hexadecimal digits (a handle given on the command line). Nothing else is allowed.
// Throws NotAnInteger when the text is not such a number or does not fit 32 bits.
int ParseInteger(const std::string& text_cp1252);

}  // namespace tv
