// The part of the operating-system seam that both systems share: whole files and folders
// through std::filesystem and FileHandle, and the test aid's count of file operations.
#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <fstream>
#include <string>
#include <system_error>

#include "util/env.h"
#include "util/env_fault.h"
#include "util/run_error.h"

namespace tv::env {

namespace fs = std::filesystem;

namespace {

struct FaultPlan {
  long long crash_at = 0;  // 0: never
  long long fail_at = 0;
  FaultKind kind = FaultKind::kDiskFull;
  long long hold_at = 0;   // the number of the operation that waits, or
  std::string hold_where;  // a text found in the words of the one that waits
  fs::path hold_file;      // empty: none waits

  bool Any() const { return crash_at != 0 || fail_at != 0 || !hold_file.empty(); }
};

long long Number(const char* text) {
  if (text == nullptr || *text == '\0') return 0;
  char* end = nullptr;
  const long long value = std::strtoll(text, &end, 10);
  return value > 0 ? value : 0;
}

FaultPlan ReadFaultPlan() {
  FaultPlan plan;
  plan.crash_at = Number(std::getenv("TRANSVELOR_TEST_CRASH_AT"));
  if (const char* fail = std::getenv("TRANSVELOR_TEST_FAIL_AT")) {
    plan.fail_at = Number(fail);
    const std::string text = fail;
    const std::size_t colon = text.find(':');
    const std::string kind = colon == std::string::npos ? "" : text.substr(colon + 1);
    if (kind == "permission") plan.kind = FaultKind::kPermission;
    if (kind == "sharing") plan.kind = FaultKind::kSharing;
  }
  const char* where = std::getenv("TRANSVELOR_TEST_HOLD_AT");
  const char* file = std::getenv("TRANSVELOR_TEST_HOLD_FILE");
  if (where != nullptr && *where != '\0' && file != nullptr && *file != '\0') {
    const std::string text = where;
    const bool number = text.find_first_not_of("0123456789") == std::string::npos;
    plan.hold_at = number ? Number(where) : 0;
    if (!number) plan.hold_where = text;
    plan.hold_file = PathFromUtf8(file);
  }
  return plan;
}

FileFault FaultOf(const std::error_code& error) {
  const std::error_condition condition = error.default_error_condition();
  if (condition == std::errc::permission_denied || condition == std::errc::operation_not_permitted)
    return FileFault::kNoPermission;
  if (condition == std::errc::read_only_file_system) return FileFault::kReadOnly;
  if (condition == std::errc::no_space_on_device) return FileFault::kDiskFull;
  if (condition == std::errc::device_or_resource_busy) return FileFault::kHeld;
  return FileFault::kOther;
}

FileFault FaultOf(FaultKind kind) {
  switch (kind) {
    case FaultKind::kDiskFull:
      return FileFault::kDiskFull;
    case FaultKind::kPermission:
      return FileFault::kNoPermission;
    case FaultKind::kSharing:
      return FileFault::kHeld;
  }
  return FileFault::kOther;
}

// Says that the process waits here by making the hold file, and waits until it is gone.
void Hold(const fs::path& file) {
  std::ofstream(file) << "waiting\n";
  std::error_code ec;
  while (fs::exists(file, ec)) PauseBriefly();
}

void ThrowFailed(const char* what, const fs::path& path, const std::error_code& error) {
  throw RunError(std::string(what) + " " + PathText(path) + ": " + error.message(), FaultOf(error));
}

}  // namespace

std::optional<FaultKind> CountFileOperation(const char* what, const fs::path& path) {
  static const FaultPlan plan = ReadFaultPlan();
  if (!plan.Any()) return std::nullopt;
  static std::atomic<long long> count{0};
  static std::atomic<bool> held{false};
  const long long n = ++count;
  if (!plan.hold_file.empty() && !held) {
    const bool here =
        plan.hold_at != 0
            ? n == plan.hold_at
            : (std::string(what) + " " + PathText(path.filename())).find(plan.hold_where) !=
                  std::string::npos;
    if (here && !held.exchange(true)) Hold(plan.hold_file);
  }
  if (n == plan.crash_at) std::_Exit(kTestCrashStatus);
  if (n == plan.fail_at) return plan.kind;
  return std::nullopt;
}

void FileOperation(const char* what, const fs::path& path) {
  if (const std::optional<FaultKind> fault = CountFileOperation(what, path)) {
    throw RunError(std::string(what) + " " + PathText(path) + ": " + FaultReason(*fault),
                   FaultOf(*fault));
  }
}

void WriteDurableFile(const fs::path& path, std::string_view bytes) {
  FileHandle file = FileHandle::Create(path);
  file.WriteAt(0, bytes.data(), bytes.size());
  file.Sync();
}

std::string ReadWholeFile(const fs::path& path) {
  const FileHandle file = FileHandle::Open(path, ShareMode::kShared);
  std::string bytes(static_cast<std::size_t>(file.Size()), '\0');
  bytes.resize(file.ReadAt(0, bytes.data(), bytes.size()));
  return bytes;
}

void RemoveFile(const fs::path& path) {
  FileOperation("No se puede borrar", path);
  std::error_code ec;
  fs::remove(path, ec);
  if (ec) ThrowFailed("No se puede borrar", path, ec);
}

void MakeFolder(const fs::path& folder) {
  FileOperation("No se puede crear la carpeta", folder);
  std::error_code ec;
  fs::create_directory(folder, ec);
  if (ec) ThrowFailed("No se puede crear la carpeta", folder, ec);
}

void RemoveFolder(const fs::path& folder) {
  FileOperation("No se puede borrar la carpeta", folder);
  std::error_code ec;
  fs::remove_all(folder, ec);
  if (ec) ThrowFailed("No se puede borrar la carpeta", folder, ec);
}

void CopyWholeFile(const fs::path& file, const fs::path& copy) {
  // Read and written here, part by part, so that a write that fails says why (the standard
  // library's copy says "Input/output error" of a disk that filled up half way).
  const FileHandle from = FileHandle::Open(file, ShareMode::kShared);
  FileHandle to = FileHandle::Create(copy);
  constexpr std::size_t kPart = std::size_t{1} << 20;
  std::string part(static_cast<std::size_t>(std::min<std::uint64_t>(from.Size(), kPart)), '\0');
  for (std::uint64_t done = 0; !part.empty();) {
    const std::size_t read = from.ReadAt(done, part.data(), part.size());
    if (read == 0) break;
    to.WriteAt(done, part.data(), read);
    done += read;
  }
  to.Sync();
}

void LinkOrCopyFile(const fs::path& file, const fs::path& copy) {
  FileOperation("No se puede copiar", file);
  std::error_code ec;
  fs::create_hard_link(file, copy, ec);
  if (!ec) return;
  CopyWholeFile(file, copy);
}

namespace {

// Counts an operation that fails quietly: whether the test aid makes it fail.
bool Faulted(const char* what, const fs::path& path) noexcept {
  try {
    return CountFileOperation(what, path).has_value();
  } catch (...) {
    return true;
  }
}

}  // namespace

LockFile::Attempt LockFile::TryLock(const fs::path& path) {
  Release();
  path_ = path;
  problem_.clear();
  if (const std::optional<FaultKind> fault = CountFileOperation("No se puede bloquear", path)) {
    // As the system fails a lock: a folder that cannot be written, or another holder.
    if (*fault == FaultKind::kSharing) return Attempt::kHeldElsewhere;
    if (*fault == FaultKind::kPermission) {
      problem_ = FaultReason(*fault);
      return Attempt::kCannotWrite;
    }
    throw RunError("No se puede bloquear " + PathText(path) + ": " + FaultReason(*fault));
  }
  return Lock();
}

bool LockFile::WriteText(std::string_view text) noexcept {
  if (!Held() || Faulted("No se puede escribir en", path_)) return false;
  wrote_ = true;
  return Rewrite(text);
}

void LockFile::Release() noexcept {
  if (!Held()) return;
  // What the holder said of itself goes with it; a text that stays is only out of date.
  if (wrote_ && !Faulted("No se puede escribir en", path_)) Rewrite("");
  wrote_ = false;
  Unlock();
}

std::string LockFile::ReadText(const fs::path& path, std::size_t limit) {
  if (Faulted("No se puede leer", path)) return {};
  return ReadUnlocked(path, limit);
}

std::vector<fs::path> FolderFiles(const fs::path& folder) {
  std::vector<fs::path> files;
  std::error_code ec;
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    std::error_code type_error;
    if (it->is_regular_file(type_error)) files.push_back(it->path());
  }
  std::sort(files.begin(), files.end());
  return files;
}

}  // namespace tv::env
