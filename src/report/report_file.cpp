/*
 * Writes one report in the format its file's extension picks, into a ReplacementFile that is
 * committed only once the whole report has been written. Text and JSON are gathered in memory and
 * appended a megabyte at a time. The page streams through a FileSink. Any RunError on the way
 * becomes a single message naming the file.
 */
#include "report/report_file.h"

#include "report/report_html.h"
#include "report/report_json.h"
#include "report/report_text.h"
#include "util/env.h"
#include "util/replacement_file.h"
#include "util/run_error.h"
#include "util/text.h"

namespace tv {

namespace fs = std::filesystem;

namespace {

[[noreturn]] void CannotWrite(const fs::path& file, const std::string& why) {
  throw RunError("No se puede escribir el informe " + env::PathText(file) + why);
}

// The page goes to the file as it is written.
class FileSink : public html::Sink {
 public:
  explicit FileSink(ReplacementFile& file) : file_(file) {}
  void Write(std::string_view bytes) override { file_.Append(bytes); }

 private:
  ReplacementFile& file_;
};

}  // namespace

// The extension is compared in upper case, so "a.Htm" gives HTML. Any other extension, or none,
// gives text.
ReportFormat FormatOf(const fs::path& file) {
  const std::string extension = UpperAscii(file.extension().string());
  if (extension == ".JSON") return ReportFormat::kJson;
  if (extension == ".HTML" || extension == ".HTM") return ReportFormat::kHtml;
  return ReportFormat::kText;
}

void WriteReportFile(const fs::path& file, const ReportSource& source, const RunReport& report) {
  // A path such as "dir/" has an empty file name and is refused before anything is opened.
  if (file.filename().empty()) CannotWrite(file, ": falta el nombre del archivo.");
  std::error_code ec;
  // The error code swallows a failed check, which then counts as not a folder and leaves the
  // opening to report the problem.
  if (fs::is_directory(file, ec)) CannotWrite(file, ": es una carpeta.");
  try {
    ReplacementFile out(file);
    const ReportFormat format = FormatOf(file);
    if (format == ReportFormat::kHtml) {
      // The page's writer hands it on a megabyte at a time.
      FileSink sink(out);
      WriteHtmlReport(sink, source, report);
    } else {
      // Written a megabyte at a time: a report of the usual size in one write.
      constexpr std::size_t kWriteBytes = 1 << 20;
      // The text report starts with the UTF-8 byte order mark; JSON starts empty.
      std::string pending = format == ReportFormat::kJson ? "" : "\xEF\xBB\xBF";
      auto write = [&](std::string_view piece) {
        pending += piece;
        // Hands the pending text on once it reaches a megabyte, so a report of the usual size goes
        // out in the single append after the writer returns.
        if (pending.size() >= kWriteBytes) {
          out.Append(pending);
          pending.clear();
        }
      };
      if (format == ReportFormat::kJson) {
        WriteReportJson(source, report, write);
      } else {
        WriteReportText(source, report, write);
      }
      if (!pending.empty()) out.Append(pending);
    }
    out.Commit();
  } catch (const RunError&) {
    CannotWrite(file, ".");
  }
}

}  // namespace tv
