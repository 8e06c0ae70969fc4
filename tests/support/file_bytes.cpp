#include "file_bytes.h"

#include <fstream>
#include <iterator>

namespace tv::testing_support {

std::string ReadBytes(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteBytes(const std::filesystem::path& file, const std::string& bytes) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

Files PlainFiles(const std::filesystem::path& folder, std::vector<std::string>* others) {
  Files files;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    const std::string name = entry.path().filename().string();
    if (entry.is_regular_file()) {
      files[name] = ReadBytes(entry.path());
    } else if (others) {
      others->push_back(name);
    }
  }
  return files;
}

}  // namespace tv::testing_support
