#include "util/replacement_file.h"

#include <random>
#include <sstream>
#include <string>

#include "util/run_error.h"

namespace tv {

namespace fs = std::filesystem;

bool ReplacementFile::IsTemporaryName(std::string_view name, std::string_view target_name) {
  // The writer's number has a digit at least: "<name>.tmp" alone is no file of ours.
  const std::string prefix = std::string(target_name) + ".tmp";
  if (name.size() <= prefix.size() || name.substr(0, prefix.size()) != prefix) return false;
  for (char c : name.substr(prefix.size())) {
    const bool hex = (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
    if (!hex) return false;
  }
  return true;
}

void ReplacementFile::ClearLeftovers(const fs::path& target) {
  const std::string target_name = target.filename().string();
  for (const fs::path& file : env::FolderFiles(target.parent_path())) {
    if (!IsTemporaryName(file.filename().string(), target_name)) continue;
    // A writer that is still at work (another work folder's import of the same file, another
    // window's flag) holds its file open, excluding every other open: it stays. The probe is
    // closed before the removal, which Windows refuses on an open file.
    try {
      env::FileHandle::Open(file, env::ShareMode::kExclusive).Close();
    } catch (const RunError&) {
      continue;
    }
    env::RemoveFile(file);
  }
}

template <typename Step>
void ReplacementFile::Prefixed(Step step) {
  if (failure_prefix_.empty()) return step();
  try {
    step();
  } catch (const RunError& error) {
    throw RunError(failure_prefix_ + error.message());
  }
}

ReplacementFile::ReplacementFile(fs::path target, std::string failure_prefix)
    : target_(std::move(target)), failure_prefix_(std::move(failure_prefix)) {
  Prefixed([&] {
    ClearLeftovers(target_);
    std::random_device random;
    std::ostringstream suffix;
    suffix << ".tmp" << std::hex << random();
    temporary_ = target_;
    temporary_ += suffix.str();
    file_ = env::FileHandle::Create(temporary_);
  });
}

ReplacementFile::~ReplacementFile() {
  if (committed_) return;
  file_.Close();
  try {
    env::RemoveFile(temporary_);
  } catch (const std::exception&) {
    // The next writer of the target clears it.
  }
}

void ReplacementFile::Append(std::string_view bytes) {
  Prefixed([&] { file_.WriteAt(size_, bytes.data(), bytes.size()); });
  size_ += bytes.size();
}

void ReplacementFile::Commit() {
  Prefixed([&] {
    file_.Sync();
    file_.Close();
    env::ReplaceFile(temporary_, target_);
  });
  committed_ = true;
}

}  // namespace tv
