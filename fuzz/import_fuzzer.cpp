// A whole import over a fuzzed solution table (SOLUC.DBF), beside the work tables that an
// export of a small school built (the school the seed solutions were solved for). Every run either
// finishes or stops with a message of ours (checked by the front end); a finished one's report
// is written as a page, its timetable and all.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>

#include "fuzz_support.h"
#include "import/import_run.h"
#include "report/report_html.h"

namespace {

namespace fs = std::filesystem;

// The work tables of the school, with both of its time frames.
const tv::testing_support::ExportedSchool& TheSchool() {
  static const tv::testing_support::ExportedSchool school =
      tv::testing_support::ExportedSmallSchool("import", 1);
  return school;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const tv::testing_support::ExportedSchool& folders = TheSchool();
  tv::testing_support::WriteBytes(folders.run.work_folder / "SOLUC.DBF",
                                  {reinterpret_cast<const char*>(data), size});
  tv::testing_support::FuzzUi ui(folders.input);
  fs::path selected;
  tv::ImportOptions options;
  options.keep_timetable = true;
  const tv::RunReport report = tv::RunImportWith(folders.run, ui, selected, options);
  if (report.outcome == tv::RunOutcome::kFinished) {
    tv::html::TextSink page;
    tv::WriteHtmlReport(
        page, {tv::RunKind::kImport, folders.input, folders.run.work_folder, "", {}}, report);
  }
  if (!report.output_file.empty()) fs::remove(report.output_file);
  return 0;
}
