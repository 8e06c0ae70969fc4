/*
 * Fills a ReportSource from the run's kind and exchange file, the folders' work folder, the local
 * date and time at the call, and the report's messages.
 */
#include "report/report_source.h"

#include "util/env.h"

namespace tv {

ReportSource SourceOfRun(RunKind run, const RunFolders& folders,
                         const std::filesystem::path& exchange_file, const RunReport& report) {
  ReportSource source;
  source.run = run;
  source.exchange_file = exchange_file;
  source.work_folder = folders.work_folder;
  source.date_time = env::LocalDateTimeText();
  source.messages = report.messages;
  return source;
}

}  // namespace tv
