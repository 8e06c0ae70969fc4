/*
 * Finds the program folder's Velorim.ini and writes the result flag into it, as the enum's
 * integer, under Transformadores/Transformado.
 */
#include "desktop/result_flag.h"

#include <string>

#include "desktop/ini_file.h"
#include "util/env.h"

namespace tv::desktop {

std::filesystem::path ResultFlagFile(const std::filesystem::path& program_folder) {
  // A match in any letter case wins over making a new file.
  return env::FindFileNoCase(program_folder, "Velorim.ini")
      .value_or(program_folder / "Velorim.ini");
}

void WriteResultFlag(const std::filesystem::path& program_folder, ResultFlag flag) {
  WriteIniValue(ResultFlagFile(program_folder), "Transformadores", "Transformado",
                std::to_string(static_cast<int>(flag)));
}

}  // namespace tv::desktop
