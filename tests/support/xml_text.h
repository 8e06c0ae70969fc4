// Texts put into the exchange files that tests and tools write by hand.
#pragma once

#include <string>
#include <string_view>

namespace tv::testing_support {

// `text` as the content of an element or an attribute's value in quotes: '&', '<', '>' and
// '"' written as entities, every other byte as it is.
std::string XmlEscaped(std::string_view text);

}  // namespace tv::testing_support
