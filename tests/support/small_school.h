// A school small enough that a test can run every file operation of its export one by one.
#pragma once

#include <string>

namespace tv::testing_support {

// The exchange file (UTF-8) of a school with one course, group and frame. The second
// variant has another teacher and room and renames a subject, so every table differs; the
// third is the first with a second frame, so that an export asks which to use.
std::string SmallSchool(int variant);

}  // namespace tv::testing_support
