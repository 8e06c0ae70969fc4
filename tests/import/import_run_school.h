// The import run's school: a small work folder and exchange file whose solution holds
// every case the schedule assembly must get right, and the run on them.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>

#include "import/import_run.h"
#include "import_fixture.h"

namespace tv::testing_support {

class ImportRun : public ::testing::Test {
 protected:
  ImportRun();

  RunReport Run();
  std::filesystem::path Output() const;

  TempFolder temp;
  const std::filesystem::path work = temp.Path() / "QTEMP";
  const std::filesystem::path input = temp.Path() / "centro.xml";
  std::filesystem::path selected;
  ScriptedUi ui;
};

}  // namespace tv::testing_support
