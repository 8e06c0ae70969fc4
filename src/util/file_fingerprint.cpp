/*
 * Hashes a file from its start in 1 MiB parts, counting its bytes as it goes; the path form opens
 * the file shared first.
 */
#include "util/file_fingerprint.h"

#include <vector>

#include "util/sha256.h"

namespace tv {

FileFingerprint FingerprintOf(const env::FileHandle& file) {
  constexpr std::size_t kPart = std::size_t{1} << 20;
  std::vector<char> part(kPart);
  Sha256 sha;
  FileFingerprint fingerprint;
  for (;;) {
    const std::size_t read = file.ReadAt(fingerprint.size, part.data(), part.size());
    sha.Update(part.data(), read);
    fingerprint.size += read;
    // A short part ends the loop; a file of exactly 2 MiB needs a third read, which returns zero.
    if (read < part.size()) break;
  }
  fingerprint.sha256 = Sha256::Hex(sha.Finish());
  return fingerprint;
}

FileFingerprint FingerprintOfFile(const std::filesystem::path& path) {
  return FingerprintOf(env::FileHandle::Open(path, env::ShareMode::kShared));
}

}  // namespace tv
