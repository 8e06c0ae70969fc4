// Inside the operating-system seam only: the test aid's count of file operations, the errors
// it can make one fail with, and the system's own wording of each (in the system's branch of
// the seam).
#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace tv::env {

enum class FaultKind { kDiskFull, kPermission, kSharing };

std::string FaultReason(FaultKind kind);

// Counts a file operation for the test aid (env.h) and ends the process or waits when it asks
// for that here; returns the failure it asks for instead of the operation, if any. For an
// operation that fails in its own way (FileOperation throws).
std::optional<FaultKind> CountFileOperation(const char* what, const std::filesystem::path& path);

// Waits a moment (a few hundredths of a second).
void PauseBriefly();

}  // namespace tv::env
