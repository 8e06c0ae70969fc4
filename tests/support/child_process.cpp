/*
 * Starts a build program as a process of its own, with standard input empty and standard output
 * and error going together into a temporary file, and later collects its exit status and that
 * file's text. The constructor starts the process and Wait collects it, once. The destructor calls
 * Wait when a test has not, so every started child is waited for and its output file removed.
 * RunChild does both in one call. On Windows the command line is built by quoting each argument;
 * elsewhere posix_spawn starts the program directly.
 */
#include "child_process.h"

#include <fstream>
#include <iterator>
#include <stdexcept>

#ifdef _WIN32
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
#else
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
extern char** environ;
#endif

#include "util/env.h"

namespace tv::testing_support {

namespace fs = std::filesystem;

namespace {

// Each child gets its own file, named from the process id and a running serial. For example,
// tv-child-output-4242-3.txt is the third child of process 4242. Children of one test program, or
// of test programs running side by side, so never share a file.
fs::path OutputFile() {
  static int serial = 0;
  return fs::temp_directory_path() / ("tv-child-output-" +
                                      std::to_string(static_cast<long long>(
#ifdef _WIN32
                                          GetCurrentProcessId()
#else
                                          getpid()
#endif
                                              )) +
                                      "-" + std::to_string(++serial) + ".txt");
}

std::string ReadAndRemove(const fs::path& file) {
  std::string text;
  {
    std::ifstream in(file, std::ios::binary);
    text.assign(std::istreambuf_iterator<char>(in), {});
  }
  std::error_code ec;
  fs::remove(file, ec);
  return text;
}

#ifdef _WIN32
// Applies the Windows command-line quoting rule. Backslashes before a quote are doubled and one
// more escapes the quote, so a\"b becomes "a\\\"b". Other backslashes stay as they are.
std::wstring Quoted(const std::wstring& argument) {
  std::wstring out = L"\"";
  std::size_t backslashes = 0;
  for (wchar_t c : argument) {
    if (c == L'\\') {
      ++backslashes;
      continue;
    }
    out.append(c == L'"' ? backslashes * 2 + 1 : backslashes, L'\\');
    backslashes = 0;
    out.push_back(c);
  }
  out.append(backslashes * 2, L'\\');
  return out + L"\"";
}
#endif

}  // namespace

fs::path BuildProgram(const std::string& name) {
#ifdef _WIN32
  return env::ProgramFolder() / (name + ".exe");
#else
  return env::ProgramFolder() / name;
#endif
}

StartedChild::StartedChild(const fs::path& program, const std::vector<std::string>& arguments,
                           const Environment& environment)
    : output_file_(OutputFile()) {
#ifdef _WIN32
  std::wstring command = Quoted(program.wstring());
  for (const std::string& argument : arguments) {
    command +=
        L" " + Quoted(fs::path(reinterpret_cast<const char8_t*>(argument.c_str())).wstring());
  }
  // The variables are set in this process so that the child, started with no environment block of
  // its own, inherits them; they are removed again after the start.
  for (const auto& [name, value] : environment) {
    SetEnvironmentVariableW(fs::path(name).wstring().c_str(), fs::path(value).wstring().c_str());
  }
  // Both handles are created inheritable and CreateProcessW is passed TRUE for inheriting, so the
  // child gets them as its standard handles. Output and error share one handle, which keeps their
  // text in order.
  SECURITY_ATTRIBUTES inherit{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
  const HANDLE output = CreateFileW(output_file_.c_str(), GENERIC_WRITE, FILE_SHARE_READ, &inherit,
                                    CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  const HANDLE input = CreateFileW(L"NUL", GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                   &inherit, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = input;
  startup.hStdOutput = output;
  startup.hStdError = output;
  PROCESS_INFORMATION process{};
  // Wine, when busy, now and then fails to start a program that starts the next time, with
  // ERROR_INTERNAL_ERROR: the program has not run. A few more tries before that counts.
  BOOL started = FALSE;
  DWORD start_error = ERROR_SUCCESS;
  for (int attempt = 0; attempt < 5; ++attempt) {
    // The waits before the second to fifth attempts are 200, 400, 600 and 800 ms. Any error other
    // than ERROR_INTERNAL_ERROR ends the tries at once.
    if (attempt > 0) Sleep(200 * attempt);
    // The command line is passed through data() because CreateProcessW may write to that buffer.
    started = CreateProcessW(program.c_str(), command.data(), nullptr, nullptr, TRUE, 0, nullptr,
                             nullptr, &startup, &process);
    if (started) break;
    start_error = GetLastError();
    if (start_error != ERROR_INTERNAL_ERROR) break;
  }
  for (const auto& [name, value] : environment) {
    SetEnvironmentVariableW(fs::path(name).wstring().c_str(), nullptr);
  }
  // The child holds its own copies, so the handles of this process are closed whether or not the
  // start worked.
  CloseHandle(output);
  CloseHandle(input);
  if (!started) {
    throw std::runtime_error("cannot start " + program.string() + " (system error " +
                             std::to_string(start_error) + ")");
  }
  // Only the process handle is kept, for Wait.
  CloseHandle(process.hThread);
  process_ = process.hProcess;
#else
  std::vector<std::string> words = {program.string()};
  words.insert(words.end(), arguments.begin(), arguments.end());
  std::vector<char*> argv;
  // argv points into the strings of words, which is not resized after this, so the pointers stay
  // valid through posix_spawn. The same holds for envp and variables.
  for (std::string& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);
  std::vector<std::string> variables;
  for (char** e = environ; *e != nullptr; ++e) variables.emplace_back(*e);
  // The added variables follow the whole inherited environment.
  for (const auto& [name, value] : environment) variables.push_back(name + "=" + value);
  std::vector<char*> envp;
  for (std::string& variable : variables) envp.push_back(variable.data());
  envp.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  // The output file is created or truncated with mode 0644 as descriptor 1.
  posix_spawn_file_actions_addopen(&actions, 1, output_file_.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                   0644);
  // Descriptor 2 becomes a duplicate of 1, sharing one file offset, so error text lands in order
  // among the output.
  posix_spawn_file_actions_adddup2(&actions, 1, 2);
  pid_t pid = 0;
  const int error =
      posix_spawn(&pid, words[0].c_str(), &actions, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  if (error != 0) {
    throw std::runtime_error("cannot start " + program.string() + " (error " +
                             std::to_string(error) + ")");
  }
  pid_ = pid;
#endif
}

StartedChild::~StartedChild() {
  // This reaps the child and removes its output file even when a test never called Wait.
  if (!waited_) Wait();
}

ChildRun StartedChild::Wait() {
  ChildRun run;
  waited_ = true;
#ifdef _WIN32
  WaitForSingleObject(process_, INFINITE);
  DWORD code = 0;
  GetExitCodeProcess(process_, &code);
  CloseHandle(process_);
  run.status = static_cast<int>(code);
#else
  int wait_status = 0;
  // waitpid is repeated until it succeeds.
  while (waitpid(pid_, &wait_status, 0) < 0) {
  }
  // An exit gives its own code; a signal gives 128 plus its number, so SIGKILL (9) gives 137.
  run.status = WIFEXITED(wait_status) ? WEXITSTATUS(wait_status) : 128 + WTERMSIG(wait_status);
#endif
  // The output is read only after the child has ended, so it is complete.
  run.output = ReadAndRemove(output_file_);
  return run;
}

ChildRun RunChild(const fs::path& program, const std::vector<std::string>& arguments,
                  const Environment& environment) {
  // The temporary is already waited for when it is destroyed, so its destructor does nothing more.
  return StartedChild(program, arguments, environment).Wait();
}

}  // namespace tv::testing_support
