// SHA-256 (FIPS 180-4), the fingerprint the program keeps of the files it puts in place and
// of the files it keeps: two files with the same fingerprint hold the same bytes.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace tv {

class Sha256 {
 public:
  static constexpr std::size_t kDigestSize = 32;
  using Digest = std::array<std::uint8_t, kDigestSize>;

  // How the blocks are compressed: with the processor's SHA instructions where it has them
  // (x86-64), or in portable code. Both give the same digests.
  enum class Engine { kFastest, kPortable };
  explicit Sha256(Engine engine = Engine::kFastest);
  // Adds bytes to the message; may be called any number of times.
  void Update(const void* data, std::size_t size);
  void Update(std::string_view bytes) { Update(bytes.data(), bytes.size()); }
  // The digest of everything added. The object is then spent: start a new one.
  Digest Finish();

  // The digest of `bytes` as 64 lower-case hexadecimal digits.
  static std::string HexOf(std::string_view bytes);
  // A digest as 64 lower-case hexadecimal digits.
  static std::string Hex(const Digest& digest);
  // Whether `text` has the form of Hex's result.
  static bool IsHex(std::string_view text);

 private:
  // Compresses `blocks` blocks of 64 bytes into the state.
  void Compress(const std::uint8_t* data, std::size_t blocks);

  std::array<std::uint32_t, 8> state_;
  std::array<std::uint8_t, 64> buffer_{};
  std::size_t buffered_ = 0;
  std::uint64_t length_ = 0;  // bytes added
  void (*compress_)(std::uint32_t* state, const std::uint8_t* data, std::size_t blocks);
};

}  // namespace tv
