// bench-depth: how the readers of an exchange file grow with how deep its elements nest. For
// each depth D (in millions of levels) it writes the school of make-school --scale 1 with a
// chain of D nested elements added to its BLOQUE_DATOS ("<a><a>...x...</a></a>"), then,
// each in a child process of its own so that each has its own peak memory, it times:
// reading the file as inspect and the export do (the catalogue's blocks kept), the export
// (the first two frames), and the import (into a work folder exported from the school
// without the chain and solved by the stand-in solver). Beside the times it prints each
// one per million levels: where the time grows in proportion to the depth, that column
// stays flat. With --runs R each is run R times, in turn, and the fastest run counts.
//
//   bench-depth [--depths 1,2,4,8] [--runs R] [--folder DIR]
#include <CLI/CLI.hpp>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <vector>

#include "bench_ui.h"
#include "child_measure.h"
#include "exchange/block_reader.h"
#include "export/export_run.h"
#include "import/import_run.h"
#include "sample_solver.h"
#include "util/cp1252.h"
#include "util/env.h"
#include "util/run_error.h"

namespace fs = std::filesystem;

namespace {

void Require(const tv::RunReport& report, const tv::bench::BenchUi& ui, const std::string& what) {
  if (report.outcome != tv::RunOutcome::kFinished) {
    throw tv::RunError(what + " no termin\xF3: " + ui.error);
  }
}

// The school with a chain of `levels` nested elements at the end of its BLOQUE_DATOS.
void WriteDeepSchool(const fs::path& school, const fs::path& deep, std::size_t levels) {
  std::ifstream in(school, std::ios::binary);
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const std::size_t end = text.rfind("</BLOQUE_DATOS>");
  if (end == std::string::npos) throw tv::RunError("make-school wrote no BLOQUE_DATOS");
  std::ofstream out(deep, std::ios::binary);
  out << text.substr(0, end);
  for (std::size_t i = 0; i < levels; ++i) out << "<a>";
  out << 'x';
  for (std::size_t i = 0; i < levels; ++i) out << "</a>";
  out << text.substr(end);
  if (!out) throw tv::RunError("cannot write " + deep.string());
}

// In a child: one measure of the file; `dir` holds the work folder of the import.
void MeasureInChild(const std::string& what, const fs::path& file, const fs::path& dir,
                    const fs::path& figures) {
  tv::bench::BenchUi ui(file);
  fs::path selected;
  const auto start = std::chrono::steady_clock::now();
  if (what == "read") {
    const tv::ExchangeDocument document = tv::LoadExchangeFile(file);
    if (!document.YearCode()) throw tv::RunError("no year code");
  } else if (what == "export") {
    const fs::path work = dir / "export";
    fs::remove_all(work);
    fs::create_directories(work);
    Require(tv::RunExport({work, TV_PROGRAM_FOLDER}, ui, selected), ui, "la exportaci\xF3n");
  } else {
    Require(tv::RunImport({dir / "QTEMP", TV_PROGRAM_FOLDER}, ui, selected), ui,
            "la importaci\xF3n");
  }
  tv::bench::WriteFigures(figures, tv::bench::SecondsSince(start), 0);
}

}  // namespace

int main(int argc, char** argv) {
  CLI::App app{"Times the readers of an exchange file at growing depths of nesting", "bench-depth"};
  std::vector<int> depths = {1, 2, 4, 8};
  int runs = 1;
  std::string folder_text = (fs::temp_directory_path() / "tv-bench-depth").string();
  app.add_option("--depths", depths, "Depths in millions of levels")->delimiter(',');
  app.add_option("--runs", runs, "Runs of each measure; the fastest counts")
      ->check(CLI::PositiveNumber);
  app.add_option("--folder", folder_text, "Where the files are made (emptied first)");
  // The child's side.
  std::string measure, file_text, dir_text, figures_text;
  app.add_option("--measure", measure, "In a child: read, export or import")->group("");
  app.add_option("--file", file_text, "In a child: the deep file")->group("");
  app.add_option("--dir", dir_text, "In a child: the folder of the work folders")->group("");
  app.add_option("--figures", figures_text, "In a child: where the figures go")->group("");
  CLI11_PARSE(app, argc, argv);

  try {
    if (!measure.empty()) {
      MeasureInChild(measure, file_text, dir_text, figures_text);
      return 0;
    }
    const fs::path self = tv::env::ProgramFolder() / fs::path(argv[0]).filename();
    const fs::path folder = folder_text;
    fs::remove_all(folder);
    fs::create_directories(folder / "QTEMP");
    const fs::path school = folder / "school.xml";
    const std::string command =
        std::string("\"") + TV_MAKE_SCHOOL + "\" --scale 1 --output \"" + school.string() + "\"";
    if (std::system(command.c_str()) != 0) throw tv::RunError("make-school failed: " + command);
    // The import's work folder: the school without the chain, exported and solved.
    {
      tv::bench::BenchUi ui(school);
      fs::path selected;
      Require(tv::RunExport({folder / "QTEMP", TV_PROGRAM_FOLDER}, ui, selected), ui,
              "la exportaci\xF3n");
      tv::sample::SolveSample(folder / "QTEMP", 1);
    }

    std::printf("%7s %8s %8s %8s %9s %9s %9s %9s %10s %10s %10s\n", "levels", "file MB", "read s",
                "read MB", "export s", "export MB", "import s", "import MB", "read s/M",
                "export s/M", "import s/M");
    for (const int depth : depths) {
      const fs::path deep = folder / ("deep-" + std::to_string(depth) + "M.xml");
      WriteDeepSchool(school, deep, static_cast<std::size_t>(depth) * 1000000);
      const std::string where =
          " --file \"" + deep.string() + "\" --dir \"" + folder.string() + "\"";
      const fs::path figures = folder / "figures";
      tv::bench::Figures read, exported, imported;
      for (int run = 0; run < runs; ++run) {
        tv::bench::KeepFastest(read, tv::bench::RunChild(self, "--measure read" + where, figures),
                               run);
        tv::bench::KeepFastest(exported,
                               tv::bench::RunChild(self, "--measure export" + where, figures), run);
        tv::bench::KeepFastest(imported,
                               tv::bench::RunChild(self, "--measure import" + where, figures), run);
      }
      std::printf("%6dM %8.1f %8.3f %8.1f %9.3f %9.1f %9.3f %9.1f %10.3f %10.3f %10.3f\n", depth,
                  tv::bench::Megabytes(fs::file_size(deep)), read.seconds,
                  tv::bench::Megabytes(read.peak_bytes), exported.seconds,
                  tv::bench::Megabytes(exported.peak_bytes), imported.seconds,
                  tv::bench::Megabytes(imported.peak_bytes), read.seconds / depth,
                  exported.seconds / depth, imported.seconds / depth);
      std::fflush(stdout);
      fs::remove(deep);
      fs::remove(folder / ("ResultadoVelor" + deep.filename().string()));
    }
  } catch (const tv::RunError& error) {
    std::cerr << "bench-depth: " << tv::Cp1252ToUtf8(error.message()) << "\n";
    return 1;
  } catch (const std::exception& error) {
    std::cerr << "bench-depth: " << error.what() << "\n";
    return 1;
  }
  return 0;
}
