// The output file an import is writing outside the work folder, recorded in the work folder
// while it is written (and the folder's lock held), so that whichever run opens the folder
// next clears what a stopped import left beside its output: the temporary files of
// ReplacementFile, and nothing else.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace tv::worktables {

inline constexpr const char* kOutputRecordName = ".transvelor-import";
// An import's output file is named this and the exchange file's name.
inline constexpr const char* kOutputPrefix = "ResultadoVelor";

// The record as stored: text lines, the first naming the format, then the output path in
// UTF-8 (every control character, and "%", written as "%" and two hexadecimal digits), "fin".
std::string SerializeOutputRecord(const std::filesystem::path& output);
// Nothing when the text is not a whole record of this format naming an absolute path whose
// file name starts with kOutputPrefix.
std::optional<std::filesystem::path> ParseOutputRecord(std::string_view text);

// Records, durably, that an import is about to write `output` of `work_folder`'s tables.
// Throws RunError naming the record when it cannot be written.
void RecordOutput(const std::filesystem::path& work_folder, const std::filesystem::path& output);
// The import is over: its record goes. A record that cannot be removed stays for the next
// run, which finds nothing of the import left. Never throws.
void ForgetOutput(const std::filesystem::path& work_folder) noexcept;
// Clears what the import that the record names left beside its output (its temporary files
// that no writer holds open), then removes the record. A record that is not a whole one of
// ours only goes, deleting nothing else. Throws RunError naming the file that cannot be
// removed.
void ClearRecordedOutput(const std::filesystem::path& work_folder);

}  // namespace tv::worktables
