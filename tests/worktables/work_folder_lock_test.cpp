// The work folder's lock, what its holder says of itself, and what a run clears once it holds
// the folder: staging folders of runs that are over, and the temporary output of an import
// that was stopped. Another holder is played here by a lock this test takes itself, which
// excludes a second one of the same process as it excludes another process.
#include "worktables/work_folder_lock.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "file_bytes.h"
#include "temp_folder.h"
#include "util/env.h"
#include "worktables/folder_commit.h"
#include "worktables/output_record.h"

namespace tv::worktables {
namespace {

namespace fs = std::filesystem;
using testing_support::ReadBytes;
using testing_support::TempFolder;
using testing_support::WriteBytes;

std::string Message(const fs::path& work, const std::string& run, FolderAccess access) {
  try {
    WorkFolderLock lock(work, run, access);
  } catch (const RunError& error) {
    return error.message();
  }
  return "";
}

TEST(WorkFolderLock, OneHolderAtATimeAndTheLockGoesWithIt) {
  TempFolder folder;
  const fs::path file = folder.Path() / kLockFileName;
  {
    const WorkFolderLock lock(folder.Path(), "una exportaci\xF3n", FolderAccess::kChanges);
    EXPECT_TRUE(lock.Held());
    EXPECT_EQ(lock.Note(), "");
    const std::optional<Holder> holder = Holder::Parse(ReadBytes(file));
    ASSERT_TRUE(holder.has_value()) << ReadBytes(file);
    EXPECT_EQ(holder->run, "una exportaci\xF3n");
    for (FolderAccess access : {FolderAccess::kChanges, FolderAccess::kReadsOnly}) {
      EXPECT_THROW(WorkFolderLock(folder.Path(), "una importaci\xF3n", access), FolderInUse);
    }
    EXPECT_EQ(Message(folder.Path(), "una importaci\xF3n", FolderAccess::kReadsOnly),
              FolderInUseMessage(folder.Path(), holder));
  }
  // Let go, the file stays, emptied of what its holder said.
  EXPECT_EQ(ReadBytes(file), "");
  EXPECT_EQ(Message(folder.Path(), "una importaci\xF3n", FolderAccess::kReadsOnly), "");
}

// Whatever the lock file holds, only the lock decides: a free folder is taken, a held one is
// refused, naming its holder only when the text is a whole one of ours.
TEST(WorkFolderLock, WhatTheLockFileSaysNeverDecides) {
  const Holder holder{"una restauraci\xF3n", "11/12/2026 16:55:45"};
  const struct {
    const char* what;
    std::string text;
    bool named;
  } cases[] = {
      {"the holder's own words", holder.Serialize(), true},
      {"nothing", "", false},
      {"cut short", holder.Serialize().substr(0, 40), false},
      {"another program's text", "LOCK\n", false},
      {"bytes", std::string("\0\xFF\x1B[2J\n", 7), false},
      {"a control character in a value",
       "TransVelorOrtelia bloqueo 1\nejecucion\tuna\x1B[2Jexportaci\xF3n\ndesde\tayer\nfin\n",
       false},
      {"a value too long to be ours",
       "TransVelorOrtelia bloqueo 1\nejecucion\t" + std::string(200, 'x') + "\ndesde\tayer\nfin\n",
       false},
      {"a whole megabyte", std::string(1 << 20, 'x'), false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TempFolder folder;
    const fs::path file = folder.Path() / kLockFileName;
    WriteBytes(file, c.text);
    EXPECT_EQ(Message(folder.Path(), "una exportaci\xF3n", FolderAccess::kChanges), "");

    env::LockFile other;
    ASSERT_EQ(other.TryLock(file), env::LockFile::Attempt::kTaken);
    WriteBytes(file, c.text);  // what the other holder wrote
    EXPECT_EQ(
        Message(folder.Path(), "una exportaci\xF3n", FolderAccess::kChanges),
        FolderInUseMessage(folder.Path(), c.named ? std::optional<Holder>(holder) : std::nullopt));
  }
}

TEST(WorkFolderLock, SomethingOtherThanAFileWhereTheLockGoesIsNamed) {
  TempFolder folder;
  fs::create_directory(folder.Path() / kLockFileName);
  const std::string message =
      Message(folder.Path(), "una importaci\xF3n", FolderAccess::kReadsOnly);
  EXPECT_NE(message.find(kLockFileName), std::string::npos) << message;
  EXPECT_NE(message.find("una carpeta"), std::string::npos) << message;
  EXPECT_EQ(
      Message(folder.Path() / "no-such-folder", "una importaci\xF3n", FolderAccess::kReadsOnly),
      "No existe la carpeta de trabajo " + env::PathText(folder.Path() / "no-such-folder"));
}

// Once it holds the folder, a run clears the staging folders of runs that are over (their
// own lock can be taken), and only those: a live run's folder and what is not ours stay.
TEST(WorkFolderLock, OnlyTheStagingFoldersOfRunsThatAreOverAreCleared) {
  TempFolder folder;
  const fs::path work = folder.Path();
  const struct {
    const char* name;
    bool folder;
    bool alive;
    bool stays;
  } cases[] = {
      {".transvelor-export", true, false, false},  // an older version's
      {".transvelor-export-1a2b3c4d", true, false, false},
      {".transvelor-export-5e6f", true, true, true},
      {".transvelor-exportar", true, false, true},
      {".transvelor-export-xyz", true, false, true},
      {".transvelor-export-7a", false, false, true},
      {"CopiasTransVelor", true, false, true},
  };
  std::vector<std::unique_ptr<env::LockFile>> alive;
  for (const auto& c : cases) {
    if (!c.folder) {
      WriteBytes(work / c.name, "not a folder");
      continue;
    }
    fs::create_directory(work / c.name);
    WriteBytes(work / c.name / "PROFT.DBF", "staged");
    if (c.alive) {
      alive.push_back(std::make_unique<env::LockFile>());
      ASSERT_EQ(alive.back()->TryLock(work / c.name / kLockFileName),
                env::LockFile::Attempt::kTaken);
    }
  }
  { const WorkFolderLock lock(work, "una exportaci\xF3n", FolderAccess::kChanges); }
  for (const auto& c : cases) EXPECT_EQ(fs::exists(work / c.name), c.stays) << c.name;
  EXPECT_EQ(ReadBytes(work / ".transvelor-export-5e6f" / "PROFT.DBF"), "staged");
}

// A commit whose own run is alive, because it did not take the folder's lock, is not
// completed from under it: the run that finds it is refused and touches nothing.
TEST(WorkFolderLock, ALiveRunsCommitIsLeftToIt) {
  TempFolder folder;
  const fs::path work = folder.Path();
  const fs::path staging = work / ".transvelor-export-abc";
  fs::create_directory(staging);
  WriteBytes(staging / "PROFT.DBF", "new");
  WriteBytes(work / "PROFT.DBF", "old");
  CommitRecord record;
  record.staging = staging.filename().string();
  record.moves = {{"PROFT.DBF", "PROFT.DBF"}};
  WriteBytes(work / kCommitRecordName, record.Serialize());
  {
    env::LockFile committing;
    ASSERT_EQ(committing.TryLock(staging / kLockFileName), env::LockFile::Attempt::kTaken);
    EXPECT_THROW(WorkFolderLock(work, "una importaci\xF3n", FolderAccess::kReadsOnly), FolderInUse);
    EXPECT_EQ(ReadBytes(work / "PROFT.DBF"), "old");
    EXPECT_TRUE(fs::exists(work / kCommitRecordName));
  }
  // Its run is gone: the next one completes the commit.
  { const WorkFolderLock lock(work, "una importaci\xF3n", FolderAccess::kReadsOnly); }
  EXPECT_EQ(ReadBytes(work / "PROFT.DBF"), "new");
  EXPECT_FALSE(fs::exists(work / kCommitRecordName));
  EXPECT_FALSE(fs::exists(staging));
}

// The record of an import's output names the file whose temporary files go; a record that is
// not a whole one of ours deletes nothing.
TEST(WorkFolderLock, AStoppedImportsTemporaryOutputIsClearedAndNothingElse) {
  TempFolder folder;
  const fs::path work = folder.Path() / "work";
  const fs::path out = folder.Path() / fs::path(u8"salida ñ %41");
  fs::create_directories(work);
  fs::create_directories(out);
  const fs::path result = out / "ResultadoVelorcentro.xml";
  const auto recorded = [&](const fs::path& output) { return SerializeOutputRecord(output); };
  const struct {
    const char* what;
    std::string record;
    std::vector<const char*> cleared;
  } cases[] = {
      {"the import's record", recorded(result), {"ResultadoVelorcentro.xml.tmp1f"}},
      {"a record of another file", recorded(out / "centro.xml"), {}},
      {"a relative path", recorded("ResultadoVelorcentro.xml"), {}},
      {"cut short", recorded(result).substr(0, 50), {}},
      {"a bad escape", "TransVelorOrtelia importacion 1\nsalida\t%4\nfin\n", {}},
      {"another program's text", "hola\n", {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::vector<const char*> names = {"ResultadoVelorcentro.xml.tmp1f", "centro.xml.tmp2a",
                                            "ResultadoVelorcentro.xml", "centro.xml"};
    for (const char* name : names) WriteBytes(out / name, "x");
    // A writer still at work holds its temporary file open: it stays.
    env::FileHandle writing = env::FileHandle::Create(out / "ResultadoVelorcentro.xml.tmp3b");
    WriteBytes(work / kOutputRecordName, c.record);
    { const WorkFolderLock lock(work, "una importaci\xF3n", FolderAccess::kReadsOnly); }
    EXPECT_FALSE(fs::exists(work / kOutputRecordName));
    for (const char* name : names) {
      const bool cleared =
          std::find(c.cleared.begin(), c.cleared.end(), std::string(name)) != c.cleared.end();
      EXPECT_EQ(fs::exists(out / name), !cleared) << name;
    }
    EXPECT_TRUE(fs::exists(out / "ResultadoVelorcentro.xml.tmp3b"));
    writing.Close();
    fs::remove(out / "ResultadoVelorcentro.xml.tmp3b");
  }
  // Any character of a path comes back as it went, a line break too.
  const fs::path odd = folder.Path() / "a\tb\nc%0A" / "ResultadoVelorx.xml";
  EXPECT_EQ(ParseOutputRecord(SerializeOutputRecord(odd)), odd);
  // A folder by the record's name is nobody's record: it stays, and stops nothing.
  fs::create_directory(work / kOutputRecordName);
  EXPECT_EQ(Message(work, "una importaci\xF3n", FolderAccess::kReadsOnly), "");
  EXPECT_TRUE(fs::is_directory(work / kOutputRecordName));
}

}  // namespace
}  // namespace tv::worktables
