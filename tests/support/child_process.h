// Runs a program of the build as a separate process, as a user or another program would,
// so that a test survives the program ending abruptly.
#pragma once

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace tv::testing_support {

struct ChildRun {
  int status = -1;     // the exit status (128 + the signal's number when a signal ended it)
  std::string output;  // what it wrote to standard output and standard error, in order
};

using Environment = std::vector<std::pair<std::string, std::string>>;

// A program started as a process of its own with `arguments` and, added to this process's
// environment, `environment`; standard input is empty. It runs beside the test until Wait.
class StartedChild {
 public:
  StartedChild(const std::filesystem::path& program, const std::vector<std::string>& arguments,
               const Environment& environment = {});
  // Waits for it, when Wait has not.
  ~StartedChild();
  StartedChild(const StartedChild&) = delete;
  StartedChild& operator=(const StartedChild&) = delete;

  // Waits for it to end; once only.
  ChildRun Wait();

 private:
  std::filesystem::path output_file_;
  bool waited_ = false;
#ifdef _WIN32
  void* process_ = nullptr;
#else
  int pid_ = 0;
#endif
};

// Runs `program` as StartedChild does and waits for it to end.
ChildRun RunChild(const std::filesystem::path& program, const std::vector<std::string>& arguments,
                  const Environment& environment = {});

// A program of the build, by its name without ".exe": it sits beside the test program.
std::filesystem::path BuildProgram(const std::string& name);

}  // namespace tv::testing_support
