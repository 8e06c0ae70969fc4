// A fresh empty folder for one test, removed with the object.
#pragma once

#include <filesystem>

namespace tv::testing_support {

class TempFolder {
 public:
  // Under the system's temporary folder, named after the running test (when there is
  // one) and unique within and across processes.
  TempFolder();
  ~TempFolder();
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  const std::filesystem::path& Path() const { return path_; }

 private:
  std::filesystem::path path_;
};

}  // namespace tv::testing_support
