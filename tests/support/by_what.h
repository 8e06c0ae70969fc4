// Names the cases of a parameterized test after their `what`, a short description.
#pragma once

#include <gtest/gtest.h>

#include <cctype>
#include <string>

namespace tv::testing_support {

// INSTANTIATE_TEST_SUITE_P(..., ::testing::ValuesIn(kCases), ByWhat()) for any case type
// with a `what` convertible to std::string.
struct ByWhat {
  template <typename Case>
  std::string operator()(const ::testing::TestParamInfo<Case>& info) const {
    std::string name;
    for (const char c : std::string(info.param.what)) {
      name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
    }
    return name;
  }
};

}  // namespace tv::testing_support
