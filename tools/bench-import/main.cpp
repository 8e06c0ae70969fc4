// bench-import: how the import's time and memory grow with the size of a school. For each
// scale N it makes a school with make-school, exports it (two frames) and solves it with
// the stand-in solver; then, each in a child process of its own so that each has its own
// peak memory, it times the import and the floor any import must reach on the same data:
// parsing the input, reading every field of SOLUC and writing as many bytes as the output
// holds; and the import that also writes its report as a page to look at (the timetable it
// wrote, teacher by teacher, group by group and room by room), which keeps the timetable
// for it. With --rows R, the solution of the last scale is then lengthened to R rows (its
// rows repeated in turn) and measured again. With --unknown-teachers, the last solution is
// then measured once more with every row's teacher code changed into one that no teacher
// has, a code of its own for each row (the import writes no lesson of them and reports
// every code with its rows). With --report txt or json, the import without the page also
// writes its report, in that form.
//
// With --runs R, each is run R times, the import and the floor in turn, and the fastest run
// of each counts.
//
//   bench-import [--sizes 1,10,100] [--rows R] [--unknown-teachers] [--report txt|json]
//                [--runs R] [--folder DIR] [--make-school PATH]
#include <CLI/CLI.hpp>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "bench_ui.h"
#include "child_measure.h"
#include "exchange/block_reader.h"
#include "exchange/xml_document.h"
#include "export/export_run.h"
#include "import/import_run.h"
#include "report/report_file.h"
#include "sample_solver.h"
#include "util/cp1252.h"
#include "util/env.h"
#include "util/replacement_file.h"
#include "util/run_error.h"
#include "util/text.h"
#include "worktables/table.h"
#include "worktables/table_writer.h"

namespace fs = std::filesystem;

namespace {

// In the child: the import of dir/school.xml with the work folder dir/QTEMP, and its report
// as dir/informe.`report_kind` ("txt", "json" or "html", the page, for which the import
// keeps its timetable) unless `report_kind` is empty. Counts the bytes of the output, or
// of the page.
void MeasureImport(const fs::path& dir, const std::string& report_kind, const fs::path& figures) {
  const fs::path school = dir / "school.xml";
  const bool page = report_kind == "html";
  tv::bench::BenchUi ui(school);
  fs::path selected;
  // Each run writes its result afresh, as the floor writes its bytes: the result of a run
  // before is removed first, so that no run pays for releasing it.
  fs::remove(dir / ("ResultadoVelor" + school.filename().string()));
  const fs::path report_file = dir / ("informe." + report_kind);
  if (!report_kind.empty()) fs::remove(report_file);
  const auto start = std::chrono::steady_clock::now();
  tv::ImportOptions options;
  options.keep_timetable = page;
  const tv::RunReport report = tv::RunImportWith({dir / "QTEMP", dir}, ui, selected, options);
  if (report.outcome != tv::RunOutcome::kFinished)
    throw tv::RunError("the import failed: " + ui.error);
  if (!report_kind.empty()) {
    tv::ReportSource source;
    source.run = tv::RunKind::kImport;
    source.exchange_file = school;
    source.work_folder = dir / "QTEMP";
    source.date_time = tv::env::LocalDateTimeText();
    source.messages = {"Proceso finalizado"};
    tv::WriteReportFile(report_file, source, report);
  }
  const double seconds = tv::bench::SecondsSince(start);
  tv::bench::WriteFigures(figures, seconds, fs::file_size(page ? report_file : report.output_file));
}

// In the child: what any import must do on the same data. Parses the input, reads every
// field of every SOLUC row, and writes `bytes` bytes to a file. Counts SOLUC's rows.
void MeasureFloor(const fs::path& dir, std::uint64_t bytes, const fs::path& figures) {
  const auto start = std::chrono::steady_clock::now();
  { const tv::xml::Document input = tv::xml::Document::Load(dir / "school.xml"); }

  tv::worktables::Table solution(dir / "QTEMP", "SOLUC");
  solution.Open();
  std::vector<std::size_t> fields;
  for (const auto& field : solution.Fields()) fields.push_back(solution.FieldIndex(field.name));
  std::size_t rows = 0, characters = 0;
  for (solution.First(); !solution.Eof(); solution.Next(), ++rows) {
    for (std::size_t f : fields) characters += solution.GetText(f).size();
  }
  solution.Close();

  tv::ReplacementFile out(dir / "floor.xml");
  const std::string block(1 << 20, static_cast<char>('a' + characters % 26));
  for (std::uint64_t left = bytes; left > 0;) {
    const std::size_t size = static_cast<std::size_t>(std::min<std::uint64_t>(left, block.size()));
    out.Append(std::string_view(block).substr(0, size));
    left -= size;
  }
  out.Commit();
  const double seconds = tv::bench::SecondsSince(start);
  fs::remove(dir / "floor.xml");
  tv::bench::WriteFigures(figures, seconds, rows);
}

// SOLUC's fields and the texts of its rows.
struct SolutionTexts {
  std::vector<tv::worktables::FieldDef> fields;
  std::vector<std::vector<std::string>> rows;
};

SolutionTexts ReadSolution(const fs::path& work) {
  tv::worktables::Table solution(work, "SOLUC");
  solution.Open(tv::worktables::OpenMode::kExclusive);
  SolutionTexts texts;
  for (solution.First(); !solution.Eof(); solution.Next()) {
    std::vector<std::string> values;
    for (const auto& field : solution.Fields()) values.push_back(solution.GetText(field.name));
    texts.rows.push_back(std::move(values));
  }
  texts.fields = solution.Fields();
  return texts;
}

// Gives every row of SOLUC a teacher code of its own that no teacher has ("?" and the row's
// number). Returns the number of rows.
std::size_t UnknownTeachers(const fs::path& work) {
  const SolutionTexts solution = ReadSolution(work);
  fs::remove(work / "SOLUC.DBF");
  tv::worktables::TableWriter renamed(work, "SOLUC");
  for (const tv::worktables::FieldDef& field : solution.fields) renamed.AddField(field);
  renamed.Create();
  renamed.Open(tv::worktables::OpenMode::kExclusive);
  for (std::size_t row = 0; row < solution.rows.size(); ++row) {
    renamed.Append();
    for (std::size_t f = 0; f < solution.fields.size(); ++f) {
      const std::string& name = solution.fields[f].name;
      renamed.SetText(name, name == "PROF" ? "?" + std::to_string(row + 1) : solution.rows[row][f]);
    }
  }
  renamed.Close();
  return solution.rows.size();
}

// Repeats SOLUC's rows in turn until it holds `rows` rows.
void LengthenSolution(const fs::path& work, std::size_t rows) {
  const SolutionTexts original = ReadSolution(work);
  tv::worktables::TableWriter longer(work, "SOLUC");
  longer.Open(tv::worktables::OpenMode::kExclusive);
  for (std::size_t row = original.rows.size(), i = 0; row < rows; ++row, ++i) {
    const auto& values = original.rows[i % original.rows.size()];
    longer.Append();
    for (std::size_t f = 0; f < values.size(); ++f) {
      longer.SetText(original.fields[f].name, values[f]);
    }
  }
  longer.Close();
}

std::vector<int> ParseSizes(const std::string& text) {
  std::vector<int> sizes;
  std::size_t start = 0;
  while (start <= text.size()) {
    const std::size_t comma = std::min(text.find(',', start), text.size());
    sizes.push_back(std::stoi(text.substr(start, comma - start)));
    start = comma + 1;
  }
  return sizes;
}

}  // namespace

int main(int argc, char** argv) {
  CLI::App app{"Times the import and its peak memory at growing school sizes", "bench-import"};
  std::string sizes_text = "1,10,100";
  std::size_t rows = 0;
  std::string folder_text = (fs::temp_directory_path() / "tv-bench-import").string();
  std::string make_school = TV_MAKE_SCHOOL;
  std::string program_folder = TV_PROGRAM_FOLDER;
  std::string measure, dir_text, figures_text;
  std::uint64_t bytes = 0;
  app.add_option("--sizes", sizes_text, "Scales N, comma-separated");
  app.add_option("--rows", rows, "Then lengthen the last scale's solution to this many rows");
  bool unknown_teachers = false;
  app.add_flag("--unknown-teachers", unknown_teachers,
               "Then give every row of the last solution a code no teacher has");
  std::string report_kind;
  app.add_option("--report", report_kind, "Each import writes its report too")
      ->check(CLI::IsMember({"txt", "json"}));
  int runs = 1;
  app.add_option("--runs", runs, "Runs of each measure; the fastest counts")
      ->check(CLI::PositiveNumber);
  app.add_option("--folder", folder_text, "Where the schools are made (emptied first)");
  app.add_option("--make-school", make_school, "The make-school program");
  app.add_option("--program-folder", program_folder, "The folder holding NIVELEX.DBF");
  // The child's side.
  app.add_option("--measure", measure, "In a child: import or floor")->group("");
  app.add_option("--dir", dir_text, "In a child: the scale's folder")->group("");
  app.add_option("--bytes", bytes, "In a child: the bytes the floor writes")->group("");
  app.add_option("--figures", figures_text, "In a child: where the figures go")->group("");
  CLI11_PARSE(app, argc, argv);

  try {
    if (measure == "import" || measure == "import-page") {
      MeasureImport(dir_text, measure == "import-page" ? "html" : report_kind, figures_text);
      return 0;
    }
    if (measure == "floor") {
      MeasureFloor(dir_text, bytes, figures_text);
      return 0;
    }
    const fs::path self = tv::env::ProgramFolder() / fs::path(argv[0]).filename();
    const fs::path folder = folder_text;
    std::printf("%6s %9s %10s %10s %10s %10s %10s %8s %10s %10s %10s %8s\n", "N", "lessons",
                "import s", "import MB", "floor s", "floor MB", "output MB", "ratio", "+page s",
                "+page MB", "page MB", "ratio");
    auto measure_both = [&](const std::string& label, const fs::path& dir, std::size_t lessons) {
      const std::string where = "--dir \"" + dir.string() + "\"";
      const std::string report = report_kind.empty() ? "" : " --report " + report_kind;
      // The import, the floor and the import with its page take turns, so that all meet
      // the machine's load alike.
      tv::bench::Figures import, floor, page;
      for (int run = 0; run < runs; ++run) {
        tv::bench::KeepFastest(
            import,
            tv::bench::RunChild(self, "--measure import " + where + report, dir / "figures"), run);
        tv::bench::KeepFastest(
            floor,
            tv::bench::RunChild(
                self, "--measure floor --bytes " + std::to_string(import.count) + " " + where,
                dir / "figures"),
            run);
        tv::bench::KeepFastest(
            page, tv::bench::RunChild(self, "--measure import-page " + where, dir / "figures"),
            run);
      }
      std::printf("%6s %9zu %10.3f %10.1f %10.3f %10.1f %10.1f %8.2f %10.3f %10.1f %10.1f %8.2f\n",
                  label.c_str(), lessons, import.seconds, tv::bench::Megabytes(import.peak_bytes),
                  floor.seconds, tv::bench::Megabytes(floor.peak_bytes),
                  tv::bench::Megabytes(import.count), import.seconds / floor.seconds, page.seconds,
                  tv::bench::Megabytes(page.peak_bytes), tv::bench::Megabytes(page.count),
                  page.seconds / import.seconds);
      std::fflush(stdout);
    };

    fs::path last;
    for (const int n : ParseSizes(sizes_text)) {
      const fs::path dir = folder / std::to_string(n);
      fs::remove_all(dir);
      fs::create_directories(dir / "QTEMP");
      const fs::path school = dir / "school.xml";
      const std::string command = "\"" + make_school + "\" --scale " + std::to_string(n) +
                                  " --output \"" + school.string() + "\"";
      if (std::system(command.c_str()) != 0) {
        std::cerr << "make-school failed: " << command << "\n";
        return 1;
      }

      tv::bench::BenchUi ui(school);
      const tv::RunFolders folders{dir / "QTEMP", program_folder};
      fs::path selected;
      if (tv::RunExport(folders, ui, selected).outcome != tv::RunOutcome::kFinished) return 1;
      const auto solution = tv::sample::SolveSample(dir / "QTEMP", 1);
      measure_both(std::to_string(n), dir, solution.lessons);
      last = dir;
    }
    if (rows > 0 && !last.empty()) {
      LengthenSolution(last / "QTEMP", rows);
      measure_both(last.filename().string() + "+", last, rows);
    }
    if (unknown_teachers && !last.empty()) {
      const std::size_t solution_rows = UnknownTeachers(last / "QTEMP");
      measure_both(last.filename().string() + (rows > 0 ? "+?" : "?"), last, solution_rows);
    }
  } catch (const tv::RunError& error) {
    std::cerr << tv::Cp1252ToUtf8(error.message()) << "\n";
    return 1;
  }
  return 0;
}
