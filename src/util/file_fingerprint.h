// What the program keeps of a file to tell later whether it still holds the same bytes: its
// size and its SHA-256.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

#include "util/env.h"

namespace tv {

struct FileFingerprint {
  std::uint64_t size = 0;
  std::string sha256;  // 64 lower-case hexadecimal digits

  bool operator==(const FileFingerprint&) const = default;
};

// The fingerprint of the file at `path`, read in parts through a shared open (one file
// operation). Throws RunError naming the file when it cannot be opened or read.
FileFingerprint FingerprintOfFile(const std::filesystem::path& path);
// The fingerprint of an open file, read in parts from its start.
FileFingerprint FingerprintOf(const env::FileHandle& file);

}  // namespace tv
