// The parts of the operating-system seam that are the same on every system.
#include <system_error>

#include "util/cp1252.h"
#include "util/env.h"
#include "util/printable_text.h"
#include "util/run_error.h"

namespace tv::env {

// Gives the Spanish phrase, with its article, that fits after "es" in an error message; the
// accented phrases are in code page 1252, like the rest of the message text.
std::string FileKindText(FileKind kind) {
  switch (kind) {
    case FileKind::kMissing:
      return "un archivo que no existe";
    case FileKind::kRegularFile:
      return "un archivo";
    case FileKind::kDirectory:
      return "una carpeta";
    case FileKind::kPipe:
      // "tubería" in code page 1252.
      return "una tuber\xED"
             "a con nombre (FIFO)";
    case FileKind::kDevice:
      return "un dispositivo";
    case FileKind::kLink:
      // "enlace simbólico" in code page 1252.
      return "un enlace simb\xF3lico";
    case FileKind::kOther:
      break;
  }
  // Reached for kOther and for any value the switch does not name.
  return "algo que no es un archivo";
}

std::string PathText(const std::filesystem::path& path) {
  // Converted to code page 1252 last, so the path matches the encoding of the messages it is put
  // into.
  return Utf8ToCp1252(PrintableText(PathUtf8(path), false));
}

bool PathExists(const std::filesystem::path& path) {
  std::error_code ec;
  // With the error_code overload, a path that cannot be checked gives false instead of throwing.
  return std::filesystem::exists(path, ec);
}

void RequireReadableFile(const std::filesystem::path& path) {
  const FileKind kind = KindOfFile(path);
  // A missing path passes here, so the open that follows reports its own error; a folder, for
  // example, ends as "…: es una carpeta, no un archivo."
  if (kind == FileKind::kRegularFile || kind == FileKind::kMissing) return;
  throw RunError("No se puede leer " + PathText(path) + ": es " + FileKindText(kind) +
                 ", no un archivo.");
}

}  // namespace tv::env
