// Windows branch of ConsoleText (env.h): the standard streams that are a console read and
// write through the console's wide calls, so that the UTF-8 text of the command-line tool
// shows with its accents whatever code page the console has.
#ifndef NOMINMAX
#define NOMINMAX
#endif
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <cstring>
#include <iostream>
#include <streambuf>
#include <string>

#include "util/env.h"

namespace tv::env {

namespace {

// The console behind a standard handle, or nothing when the handle is redirected (a file,
// a pipe and the NUL device do not answer GetConsoleMode).
HANDLE ConsoleOf(DWORD standard_handle) {
  const HANDLE handle = GetStdHandle(standard_handle);
  DWORD mode = 0;
  if (handle == nullptr || handle == INVALID_HANDLE_VALUE || !GetConsoleMode(handle, &mode)) {
    return nullptr;
  }
  return handle;
}

// How many of the first `size` bytes of UTF-8 text end on a whole character: the rest is
// the start of a character whose other bytes have not been written yet.
std::size_t WholeCharacters(const char* text, std::size_t size) {
  std::size_t start = size;
  // At most three bytes back to the lead byte of the last character.
  for (std::size_t back = 0; back < 4 && start > 0; ++back) {
    const auto byte = static_cast<unsigned char>(text[start - 1]);
    if ((byte & 0xC0) != 0x80) {
      const std::size_t length = byte >= 0xF0 ? 4 : byte >= 0xE0 ? 3 : byte >= 0xC0 ? 2 : 1;
      return start - 1 + length <= size ? size : start - 1;
    }
    --start;
  }
  return size;  // not UTF-8: written as it is
}

// Writes to a console: UTF-8 in, UTF-16 to WriteConsoleW out.
class ConsoleWriter : public std::streambuf {
 public:
  explicit ConsoleWriter(HANDLE console) : console_(console) { setp(buffer_, buffer_ + kSize); }
  ~ConsoleWriter() override { sync(); }

 protected:
  int_type overflow(int_type c) override {
    if (sync() != 0) return traits_type::eof();
    if (!traits_type::eq_int_type(c, traits_type::eof())) {
      *pptr() = traits_type::to_char_type(c);
      pbump(1);
    }
    return traits_type::not_eof(c);
  }

  int sync() override {
    const std::size_t size = static_cast<std::size_t>(pptr() - pbase());
    const std::size_t whole = WholeCharacters(pbase(), size);
    const bool written = whole == 0 || Write(pbase(), whole);
    // An unfinished character waits at the start of the buffer for its other bytes.
    std::memmove(buffer_, buffer_ + whole, size - whole);
    setp(buffer_, buffer_ + kSize);
    pbump(static_cast<int>(size - whole));
    return written ? 0 : -1;
  }

 private:
  bool Write(const char* text, std::size_t size) {
    const int length = static_cast<int>(size);
    const int wide_length = MultiByteToWideChar(CP_UTF8, 0, text, length, nullptr, 0);
    if (wide_length > 0) {
      std::wstring wide(static_cast<std::size_t>(wide_length), L'\0');
      MultiByteToWideChar(CP_UTF8, 0, text, length, wide.data(), wide_length);
      DWORD written = 0;
      if (WriteConsoleW(console_, wide.data(), static_cast<DWORD>(wide.size()), &written,
                        nullptr)) {
        return true;
      }
    }
    // A console that refuses the wide write gets the bytes, as a redirected stream does.
    DWORD written = 0;
    return WriteFile(console_, text, static_cast<DWORD>(size), &written, nullptr) != 0;
  }

  static constexpr std::size_t kSize = 4096;
  HANDLE console_;
  char buffer_[kSize];
};

// Reads a console a line at a time: UTF-16 from ReadConsoleW in, UTF-8 out, each line
// ended by "\n" alone. A line that starts with Ctrl+Z ends the input, as it does for a
// program that reads the console in its code page.
class ConsoleReader : public std::streambuf {
 public:
  explicit ConsoleReader(HANDLE console) : console_(console) {}

 protected:
  int_type underflow() override {
    if (gptr() < egptr()) return traits_type::to_int_type(*gptr());
    text_.clear();
    while (text_.empty()) {
      wchar_t wide[1024];
      DWORD read = 0;
      if (!ReadConsoleW(console_, wide, 1024, &read, nullptr) || read == 0) {
        return traits_type::eof();
      }
      if (wide[0] == 0x1A) return traits_type::eof();
      std::wstring line;
      for (DWORD i = 0; i < read; ++i) {
        if (wide[i] != L'\r') line += wide[i];
      }
      const int size = WideCharToMultiByte(CP_UTF8, 0, line.data(), static_cast<int>(line.size()),
                                           nullptr, 0, nullptr, nullptr);
      if (size <= 0) continue;
      text_.resize(static_cast<std::size_t>(size));
      WideCharToMultiByte(CP_UTF8, 0, line.data(), static_cast<int>(line.size()), text_.data(),
                          size, nullptr, nullptr);
    }
    setg(text_.data(), text_.data(), text_.data() + text_.size());
    return traits_type::to_int_type(*gptr());
  }

 private:
  HANDLE console_;
  std::string text_;
};

}  // namespace

struct ConsoleText::Switched {
  std::unique_ptr<ConsoleWriter> out;
  std::unique_ptr<ConsoleWriter> err;
  std::unique_ptr<ConsoleReader> in;
  std::streambuf* old_out = nullptr;
  std::streambuf* old_err = nullptr;
  std::streambuf* old_in = nullptr;
};

ConsoleText::ConsoleText() {
  const HANDLE out = ConsoleOf(STD_OUTPUT_HANDLE);
  const HANDLE err = ConsoleOf(STD_ERROR_HANDLE);
  const HANDLE in = ConsoleOf(STD_INPUT_HANDLE);
  if (out == nullptr && err == nullptr && in == nullptr) return;
  switched_ = std::make_unique<Switched>();
  if (out != nullptr) {
    std::cout.flush();
    switched_->out = std::make_unique<ConsoleWriter>(out);
    switched_->old_out = std::cout.rdbuf(switched_->out.get());
  }
  if (err != nullptr) {
    std::cerr.flush();
    switched_->err = std::make_unique<ConsoleWriter>(err);
    switched_->old_err = std::cerr.rdbuf(switched_->err.get());
  }
  if (in != nullptr) {
    switched_->in = std::make_unique<ConsoleReader>(in);
    switched_->old_in = std::cin.rdbuf(switched_->in.get());
  }
}

ConsoleText::~ConsoleText() {
  if (switched_ == nullptr) return;
  if (switched_->out != nullptr) {
    std::cout.flush();
    std::cout.rdbuf(switched_->old_out);
  }
  if (switched_->err != nullptr) {
    std::cerr.flush();
    std::cerr.rdbuf(switched_->old_err);
  }
  if (switched_->in != nullptr) std::cin.rdbuf(switched_->old_in);
}

}  // namespace tv::env
