// The practice record on disk: only a regular file is a record, outputs are written beside
// their target and renamed, forgetting removes what it says (one child's lines or all, and the
// report pages), and a window that outlives a forget starts a new record.
#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <atomic>
#include <chrono>
#include <thread>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <future>
#include <memory>
#include <sstream>
#include <string>
#include <system_error>
#include <tuple>
#include <vector>

#include "practice/record_file.h"
#include "replay_support.h"

namespace tile9test {
namespace {

namespace fs = std::filesystem;

constexpr char kMia[] =
    R"({"t":"2027-01-02T10:00:00.000+00:00","e":"enter","session":"aa","child":"Mia","x":"RunRaceGame"})";
constexpr char kLeo[] =
    R"({"t":"2027-01-02T10:00:01.000+00:00","e":"enter","session":"bb","child":"Leo","x":"RunRaceGame"})";
constexpr char kNone[] =
    R"({"t":"2027-01-02T10:00:02.000+00:00","e":"session_start","session":"cc"})";

std::string Slurp(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

void Spit(const fs::path& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}

// Every name in `dir`, sorted.
std::vector<std::string> Names(const fs::path& dir) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(dir)) names.push_back(entry.path().filename());
  std::sort(names.begin(), names.end());
  return names;
}

// Places that are not a record, each made in `dir` by its case: the reason the line gives.
struct NotARecord {
  const char* what;
  const char* reason;
  std::string (*make)(const fs::path& dir);
};

const NotARecord kNotRecords[] = {
    {"a folder", "folder",
     [](const fs::path& dir) {
       fs::create_directory(dir / "record.jsonl");
       Spit(dir / "record.jsonl" / "inside", kMia);
       return (dir / "record.jsonl").string();
     }},
    {"a FIFO", "FIFO",
     [](const fs::path& dir) {
       mkfifo((dir / "record.jsonl").c_str(), 0600);
       return (dir / "record.jsonl").string();
     }},
    {"a link", "symbolic link",
     [](const fs::path& dir) {
       Spit(dir / "real.jsonl", std::string(kMia) + "\n");
       fs::create_symlink(dir / "real.jsonl", dir / "record.jsonl");
       return (dir / "record.jsonl").string();
     }},
    {"a device", "device", [](const fs::path&) { return std::string("/dev/null"); }},
};

// Reading, appending and forgetting each refuse, naming the file and why, and touch nothing:
// a FIFO never makes them wait, a folder or a link's target keeps what it holds.
TEST(RecordFile, OnlyARegularFileIsARecord) {
  for (const NotARecord& place : kNotRecords) {
    SCOPED_TRACE(place.what);
    const fs::path dir = ScratchDir();
    const std::string path = place.make(dir);
    std::string error;
    practice::RecordReader reader([](const practice::Event&, std::string_view) {});
    EXPECT_FALSE(practice::ReadRecordFile(path, reader, error));
    EXPECT_NE(error.find(path), std::string::npos) << error;
    EXPECT_NE(error.find(place.reason), std::string::npos) << error;

    error.clear();
    practice::Forgotten done;
    EXPECT_FALSE(practice::ForgetRecord(path, "", "", done, error));
    EXPECT_NE(error.find(place.reason), std::string::npos) << error;
    error.clear();
    EXPECT_FALSE(practice::ForgetRecord(path, "Mia", "", done, error));
    EXPECT_NE(error.find(place.reason), std::string::npos) << error;

    testing::internal::CaptureStderr();
    practice::RecordFile file(path);
    EXPECT_FALSE(file.Append(kLeo));
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_TRUE(file.Failed());
    EXPECT_NE(said.find(place.reason), std::string::npos) << said;
    EXPECT_NE(said.find(path), std::string::npos) << said;
    EXPECT_NE(file.Failure().find(place.reason), std::string::npos);

    if (fs::exists(dir / "real.jsonl")) {
      EXPECT_EQ(Slurp(dir / "real.jsonl"), std::string(kMia) + "\n");
      EXPECT_TRUE(fs::is_symlink(dir / "record.jsonl"));
    }
    if (fs::is_directory(dir / "record.jsonl")) {
      EXPECT_EQ(Slurp(dir / "record.jsonl" / "inside"), kMia);
    }
  }
}

// A missing record reads as empty and is nothing to forget; the folders made for a record are
// private, and so is the record.
TEST(RecordFile, AMissingRecordIsEmptyAndANewOneIsPrivate) {
  const fs::path dir = ScratchDir();
  const std::string path = (dir / "data" / "tile9" / "record.jsonl").string();
  practice::Record record;
  std::string error;
  ASSERT_TRUE(practice::LoadRecord(path, record, error)) << error;
  EXPECT_TRUE(record.events.empty());
  practice::Forgotten done;
  ASSERT_TRUE(practice::ForgetRecord(path, "", "", done, error)) << error;
  EXPECT_FALSE(done.recordFound);
  EXPECT_FALSE(fs::exists(dir / "data"));

  practice::RecordFile file(path);
  ASSERT_TRUE(file.Append(kMia));
  for (const fs::path& made : {dir / "data", dir / "data" / "tile9"}) {
    struct stat st {};
    ASSERT_EQ(stat(made.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0700u) << made;
  }
  struct stat st {};
  ASSERT_EQ(stat(path.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0600u);

  // A folder that cannot be made: the line names it.
  Spit(dir / "file", "x");
  testing::internal::CaptureStderr();
  practice::RecordFile under((dir / "file" / "sub" / "record.jsonl").string());
  EXPECT_FALSE(under.Append(kMia));
  testing::internal::GetCapturedStderr();
  EXPECT_NE(under.Failure().find("cannot make the folder " + (dir / "file" / "sub").string()),
            std::string::npos)
      << under.Failure();
}

// No file may grow beyond `bytes`: a write past it fails as on a full disk.
void LimitFileSize(uintmax_t bytes) {
  std::signal(SIGXFSZ, SIG_IGN);
  rlimit limit{};
  limit.rlim_cur = static_cast<rlim_t>(bytes);
  limit.rlim_max = RLIM_INFINITY;
  setrlimit(RLIMIT_FSIZE, &limit);
}

// A write that fails (here past the limit on file sizes, as a full disk would) fails its
// Append, and a record whose cut last line cannot be ended fails its Open. (The death test's
// own capture of stderr is under the same limit: the exit code tells.)
TEST(RecordFile, AFailedWriteFailsTheAppend) {
  const fs::path dir = ScratchDir();
  const std::string whole = (dir / "whole.jsonl").string(), cut = (dir / "cut.jsonl").string();
  Spit(whole, std::string(kMia) + "\n");
  Spit(cut, "{\"t\":");
  EXPECT_EXIT(
      {
        LimitFileSize(fs::file_size(whole));
        practice::RecordFile file(whole);
        const bool appended = file.Append(kLeo);
        const bool again = file.Append(kLeo);
        std::exit(!appended && !again && file.Failed() ? 0 : 1);
      },
      testing::ExitedWithCode(0), "");
  EXPECT_EXIT(
      {
        LimitFileSize(fs::file_size(cut));
        practice::RecordFile file(cut);
        const bool opened = file.Open();
        std::exit(!opened && file.Failed() ? 0 : 1);
      },
      testing::ExitedWithCode(0), "");
  // A forget of one child whose new record cannot be written fails, the record as it was.
  Spit(cut, std::string(kMia) + "\n" + kLeo + "\n" + kLeo + "\n");
  EXPECT_EXIT(
      {
        LimitFileSize(std::string(kLeo).size());
        practice::Forgotten done;
        std::string error;
        const bool forgot = practice::ForgetRecord(cut, "Mia", "", done, error);
        std::exit(!forgot && error.find("cannot write") != std::string::npos ? 0 : 1);
      },
      testing::ExitedWithCode(0), "");
  EXPECT_EQ(Slurp(cut), std::string(kMia) + "\n" + kLeo + "\n" + kLeo + "\n");
  EXPECT_EQ(Slurp(whole), std::string(kMia) + "\n");
}

// A class's report names a record's events that name no child by the file's name.
// The first failure is said once on stderr after the program's name: in English, or in the
// words given (the window's, in its terminal's language) with the failure where they put it.
TEST(RecordFile, AFailureIsSaidOnceInTheWordsGiven) {
  const fs::path dir = ScratchDir();
  Spit((dir / "file").string(), "");
  const std::string path = (dir / "file" / "record.jsonl").string();
  const std::string why = "cannot open the practice record " + path + ": ";
  for (const auto& [words, start, end] :
       {std::tuple<std::string, std::string, std::string>{"", "tile9: " + why, "; recording stops\n"},
        {"Aufzeichnung endet ({1})", "tile9: Aufzeichnung endet (" + why, ")\n"}}) {
    practice::RecordFile file(path);
    if (!words.empty()) file.SetStopLine(words);
    testing::internal::CaptureStderr();
    EXPECT_FALSE(file.Append(kMia));
    EXPECT_FALSE(file.Append(kLeo));
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_EQ(said.rfind(start, 0), 0u) << said;
    EXPECT_TRUE(said.ends_with(end)) << said;
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
  }
}

TEST(RecordFile, ARecordIsNamedByItsFile) {
  const std::pair<const char*, const char*> names[] = {
      {"class/mia.jsonl", "mia"}, {"/a/b/Leo.export.jsonl", "Leo.export"}, {"ann", "ann"},
      {"x/.jsonl", ".jsonl"},      {"ben.", "ben"},
  };
  for (const auto& [path, name] : names) EXPECT_EQ(practice::RecordName(path), name) << path;
}

// A record forgotten, or moved away, while the window runs: the next event starts a new record
// at the record's place, and the moved file keeps only what it had.
TEST(RecordFile, AnAppendAfterTheRecordWentStartsANewRecord) {
  const fs::path dir = ScratchDir();
  const std::string path = (dir / "record.jsonl").string();
  practice::RecordFile file(path);
  ASSERT_TRUE(file.Append(kMia));
  fs::remove(path);
  ASSERT_TRUE(file.Append(kLeo));
  EXPECT_EQ(Slurp(path), std::string(kLeo) + "\n");
  fs::rename(path, dir / "moved.jsonl");
  ASSERT_TRUE(file.Append(kNone));
  ASSERT_TRUE(file.Append(kMia));
  EXPECT_EQ(Slurp(dir / "moved.jsonl"), std::string(kLeo) + "\n");
  EXPECT_EQ(Slurp(path), std::string(kNone) + "\n" + kMia + "\n");
  // A link put in the record's place is refused, not followed.
  fs::remove(path);
  fs::create_symlink(dir / "moved.jsonl", path);
  testing::internal::CaptureStderr();
  EXPECT_FALSE(file.Append(kMia));
  EXPECT_NE(testing::internal::GetCapturedStderr().find("symbolic link"), std::string::npos);
  EXPECT_EQ(Slurp(dir / "moved.jsonl"), std::string(kLeo) + "\n");
}

// A forget that rewrites or removes the record while another program appends to it loses
// none of that program's lines: the line waits for the forget, then goes into the file that
// is the record once the forget is done; a forget waits for a line being written.
TEST(RecordFile, AForgetAndAnAppendAtOnceLoseNoLine) {
  const fs::path dir = ScratchDir();
  const std::string path = (dir / "record.jsonl").string();
  practice::RecordFile file(path);
  ASSERT_TRUE(file.Append(kMia));
  // The test as the forget: the record's exclusive lock, then a new record renamed over it.
  const int forget = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  ASSERT_EQ(flock(forget, LOCK_EX), 0);
  std::atomic<bool> appended{false}, returned{false};
  std::thread writer([&] {
    appended = file.Append(kLeo);
    returned = true;
  });
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  EXPECT_FALSE(returned) << "the line did not wait for the forget";
  Spit(dir / "new.jsonl", std::string(kNone) + "\n");
  fs::rename(dir / "new.jsonl", path);
  close(forget);
  writer.join();
  EXPECT_TRUE(appended);
  EXPECT_EQ(Slurp(path), std::string(kNone) + "\n" + kLeo + "\n");

  // The test as the writer: a forget of one child, and one of the whole record, wait for it.
  for (const std::string child : {"Leo", ""}) {
    SCOPED_TRACE("forget of '" + child + "'");
    const int writing = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_EQ(flock(writing, LOCK_SH), 0);
    std::atomic<bool> forgot{false}, done{false};
    std::thread forgetting([&] {
      practice::Forgotten what;
      std::string error;
      forgot = practice::ForgetRecord(path, child, "", what, error);
      done = true;
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    EXPECT_FALSE(done) << "the forget did not wait for the line being written";
    close(writing);
    forgetting.join();
    EXPECT_TRUE(forgot);
  }
  EXPECT_FALSE(fs::exists(path));
}

// Forgetting one child rewrites the record without that child's events: every other line stays
// as it was, the unreadable ones and a cut last line included; the report pages go too.
TEST(RecordFile, ForgettingOneChildKeepsEveryOtherLine) {
  const fs::path dir = ScratchDir();
  const std::string path = (dir / "record.jsonl").string();
  const std::string overlong(practice::kMaxLineBytes + 10, 'x');
  // An overlong line whose end reads like one of Mia's events is not hers.
  const std::string longLine = overlong + kMia;
  const std::string kept = std::string(kLeo) + "\n" + "not json\n" + kNone + "\n\n" + longLine +
                           "\n" + kLeo + "\n" + R"({"t":"2027-01-02T1)";
  // Her lines that are set aside when read (a number out of its range, a wrong clock) go too.
  const std::string outOfRange =
      R"({"t":"2027-01-02T10:00:03.000+00:00","e":"bar","session":"aa","child":"Mia",)"
      R"("len":4,"col":7,"hit":false,"speed":1e300})";
  const std::string noTime =
      R"({"t":"yesterday","e":"session_end","session":"aa","child":"Mia","ms":5})";
  Spit(path, std::string(kMia) + "\n" + kLeo + "\n" + "not json\n" + kMia + "\n" + kNone +
                 "\n\n" + outOfRange + "\n" + longLine + "\n" + kLeo + "\n" + kMia + "\n" +
                 noTime + "\n" + R"({"t":"2027-01-02T1)");
  fs::create_directory(dir / "reports");
  Spit(dir / "reports" / "tile9-report-abc123.html", "<html>");
  Spit(dir / "reports" / "other.html", "<html>");
  Spit(dir / "reports" / ".tile9-report-abc123.html.Q1w2E3", "<ht");
  Spit(dir / "reports" / "tile9-report-notes.txt", "");
  practice::Forgotten done;
  std::string error;
  ASSERT_TRUE(practice::ForgetRecord(path, "Mia", (dir / "reports").string(), done, error))
      << error;
  EXPECT_TRUE(done.recordFound);
  EXPECT_EQ(done.linesRemoved, 5);
  EXPECT_EQ(done.reportsRemoved, 2);
  EXPECT_EQ(Slurp(path), kept);
  EXPECT_EQ(Names(dir / "reports"),
            (std::vector<std::string>{"other.html", "tile9-report-notes.txt"}));
  // A report page that cannot be removed fails the forget, naming it.
  fs::create_directory(dir / "reports" / "tile9-report-stuck.html");
  Spit(dir / "reports" / "tile9-report-stuck.html" / "inside", "x");
  EXPECT_FALSE(practice::ForgetRecord(path, "Nobody", (dir / "reports").string(), done, error));
  EXPECT_NE(error.find("cannot remove the report page " +
                       (dir / "reports" / "tile9-report-stuck.html").string()),
            std::string::npos)
      << error;
  fs::remove_all(dir / "reports" / "tile9-report-stuck.html");
  EXPECT_EQ(Names(dir), (std::vector<std::string>{"record.jsonl", "reports"}));

  // A child with no lines: the record stays as it was.
  ASSERT_TRUE(practice::ForgetRecord(path, "Ann", "", done, error)) << error;
  EXPECT_EQ(done.linesRemoved, 0);
  EXPECT_EQ(Slurp(path), kept);
  // Everyone: the record goes.
  ASSERT_TRUE(practice::ForgetRecord(path, "", (dir / "reports").string(), done, error))
      << error;
  EXPECT_TRUE(done.recordFound);
  EXPECT_FALSE(fs::exists(path));
}

// Lines come whole up to kMaxLineBytes and in pieces beyond, each with whether a line end
// follows it.
TEST(RecordFile, LinesComeAsTheyStand) {
  const fs::path dir = ScratchDir();
  const std::string longLine(practice::kMaxLineBytes * 3, 'y');
  const std::string lineAtLimit(practice::kMaxLineBytes, 'z');
  Spit(dir / "f", "a\n\n" + longLine + "\n" + lineAtLimit + "\nlast");
  const int fd = open((dir / "f").c_str(), O_RDONLY);
  ASSERT_GE(fd, 0);
  std::vector<std::string> whole;
  std::string pieces, all;
  std::string error;
  ASSERT_TRUE(practice::ForEachLine(
      fd, "f",
      [&](std::string_view line, bool isWhole, bool ended) {
        if (isWhole) whole.emplace_back(line);
        if (!isWhole) pieces.append(line);
        all.append(line);
        if (ended) all += '\n';
      },
      error));
  close(fd);
  EXPECT_EQ(whole, (std::vector<std::string>{"a", "", lineAtLimit, "last"}));
  EXPECT_EQ(pieces, longLine);
  EXPECT_EQ(all, Slurp(dir / "f"));
  // A read that fails (a folder's descriptor) is an error, not the end.
  const int folder = open(dir.c_str(), O_RDONLY | O_DIRECTORY);
  ASSERT_GE(folder, 0);
  EXPECT_FALSE(practice::ForEachLine(folder, "dir", [](std::string_view, bool, bool) {}, error));
  close(folder);
  EXPECT_NE(error.find("cannot read dir"), std::string::npos) << error;
}

// An output is written beside its target and renamed: the target is the old file until the
// commit, a file given up leaves nothing behind, and the record itself (or a link to it, or any
// link) is never an output.
TEST(RecordFile, OutputsReplaceTheirTargetWhole) {
  const fs::path dir = ScratchDir();
  const std::string target = (dir / "class.csv").string(), record = (dir / "r.jsonl").string();
  Spit(target, "old");
  Spit(record, std::string(kMia) + "\n");
  std::string error;
  {
    practice::ReplacingFile out;
    ASSERT_TRUE(out.Start(target, record, error)) << error;
    ASSERT_TRUE(out.Write(std::string(200000, 'n'), error)) << error;
    EXPECT_EQ(Slurp(target), "old");
  }
  EXPECT_EQ(Names(dir), (std::vector<std::string>{"class.csv", "r.jsonl"}));
  ASSERT_TRUE(practice::ReplaceFile(target, record, "new", error)) << error;
  EXPECT_EQ(Slurp(target), "new");
  EXPECT_EQ(Names(dir), (std::vector<std::string>{"class.csv", "r.jsonl"}));

  fs::create_symlink(record, dir / "link.csv");
  fs::create_symlink(target, dir / "other.csv");
  fs::create_directory(dir / "folder.csv");
  const std::pair<std::string, const char*> refused[] = {
      {record, "practice record itself"},
      {(dir / "link.csv").string(), "link to the practice record"},
      {(dir / "other.csv").string(), "symbolic link"},
      {(dir / "folder.csv").string(), "it is a folder"},
      {(dir / "no" / "such.csv").string(), "No such file"},
  };
  for (const auto& [path, why] : refused) {
    error.clear();
    EXPECT_FALSE(practice::ReplaceFile(path, record, "x", error)) << path;
    EXPECT_NE(error.find(path), std::string::npos) << error;
    EXPECT_NE(error.find(why), std::string::npos) << error;
  }
  EXPECT_EQ(Slurp(record), std::string(kMia) + "\n");
  EXPECT_EQ(Slurp(target), "new");
  EXPECT_EQ(Names(dir), (std::vector<std::string>{"class.csv", "folder.csv", "link.csv",
                                                   "other.csv", "r.jsonl"}));
  // No record yet: an output at its place, named any way, would become the record.
  const std::string none = (dir / "none.csv").string();
  for (const std::string& path : {none, (dir / "folder.csv" / ".." / "none.csv").string()}) {
    error.clear();
    EXPECT_FALSE(practice::ReplaceFile(path, none, "x", error)) << path;
    EXPECT_NE(error.find("practice record"), std::string::npos) << error;
  }
  EXPECT_FALSE(fs::exists(none));
  // The same name in another folder is another file.
  fs::create_directory(dir / "elsewhere");
  EXPECT_TRUE(practice::ReplaceFile((dir / "elsewhere" / "none.csv").string(), none, "x", error))
      << error;
}

// A sync the test holds: it waits until released, then fails or not as told.
std::atomic<bool> gReleased{false}, gFail{false};
std::atomic<int> gSyncs{0}, gSyncsDone{0};
int HeldSync(int) {
  ++gSyncs;
  while (!gReleased) std::this_thread::yield();
  ++gSyncsDone;
  if (gFail) {
    errno = EIO;
    return -1;
  }
  return 0;
}

// Waits until `done`, or 20 s (a slow, busy machine) have gone by.
void WaitUntil(const std::function<bool()>& done) {
  for (int tries = 0; tries < 20000 && !done(); ++tries) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
}

// Lets the held syncs go when a test leaves, by a failed ASSERT too, so that the record's
// close does not wait for ever on a sync still held: declared after the record.
struct ReleaseOnLeaving {
  ~ReleaseOnLeaving() { gReleased = true; }
};

// Synced aside, a line is in the file when Append returns, however long the sync takes; the
// record waits for the last sync when it closes; a failed sync fails the next Append.
TEST(RecordFile, ASyncAsideNeverHoldsUpTheWriter) {
  const fs::path dir = ScratchDir();
  const std::string path = (dir / "record.jsonl").string();
  gReleased = false;
  gFail = false;
  gSyncs = gSyncsDone = 0;
  testing::internal::CaptureStderr();
  {
    practice::RecordFile file(path, "tile9", HeldSync, true);
    const ReleaseOnLeaving release;
    ASSERT_TRUE(file.Append(kMia));
    ASSERT_TRUE(file.Append(kLeo));
    EXPECT_EQ(Slurp(path), std::string(kMia) + "\n" + kLeo + "\n");
    EXPECT_EQ(gSyncsDone, 0);
    gReleased = true;
  }
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "") << "syncs that did not fail";
  EXPECT_GE(gSyncsDone, 1);
  EXPECT_EQ(gSyncs, gSyncsDone);
  // The last line's sync fails as the record closes (the program ends): that is said too.
  gFail = true;
  testing::internal::CaptureStderr();
  {
    practice::RecordFile file(path, "tile9", HeldSync, true);
    ASSERT_TRUE(file.Append(kNone));
  }
  const std::string atEnd = testing::internal::GetCapturedStderr();
  EXPECT_NE(atEnd.find("tile9: cannot sync the practice record " + path), std::string::npos)
      << atEnd;

  gFail = true;
  gSyncs = gSyncsDone = 0;
  practice::RecordFile file(path, "tile9", HeldSync, true);
  ASSERT_TRUE(file.Append(kNone));
  WaitUntil([&] { return gSyncsDone > 0; });
  ASSERT_GT(gSyncsDone, 0) << "the sync aside never ran";
  // The failure is kept once the sync returned; the next Append reports it.
  bool appended = true;
  for (int tries = 0; tries < 20000 && !file.Failed(); ++tries) {
    testing::internal::CaptureStderr();
    appended = file.Append(kMia);
    const std::string said = testing::internal::GetCapturedStderr();
    if (!appended) {
      EXPECT_NE(said.find("cannot sync the practice record " + path), std::string::npos) << said;
      EXPECT_NE(said.find(std::strerror(EIO)), std::string::npos) << said;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  EXPECT_TRUE(file.Failed());
  EXPECT_FALSE(appended) << "the Append that found the failed sync";
  EXPECT_NE(file.Failure().find("cannot sync"), std::string::npos);

  // Synced in line, a failed sync fails that Append.
  gReleased = true;
  practice::RecordFile inLine(path, "tile9", HeldSync, false);
  testing::internal::CaptureStderr();
  EXPECT_FALSE(inLine.Append(kLeo));
  EXPECT_NE(testing::internal::GetCapturedStderr().find("cannot sync"), std::string::npos);
  EXPECT_TRUE(inLine.Failed());
}

// Syncs the test holds, failing first with EIO, then with ENOSPC.
int FailingSyncs(int) {
  const int n = gSyncs++;
  while (!gReleased) std::this_thread::yield();
  ++gSyncsDone;
  errno = n == 0 ? EIO : ENOSPC;
  return -1;
}

// Two syncs aside that fail before the next line: that line says the first one's reason.
TEST(RecordFile, TheFirstFailedSyncIsTheOneSaid) {
  const fs::path dir = ScratchDir();
  const std::string path = (dir / "record.jsonl").string();
  gReleased = false;
  gSyncs = gSyncsDone = 0;
  practice::RecordFile file(path, "tile9", FailingSyncs, true);
  const ReleaseOnLeaving release;
  ASSERT_TRUE(file.Append(kMia));
  WaitUntil([&] { return gSyncs > 0; });
  ASSERT_TRUE(file.Append(kLeo)) << "the first sync had not ended";  // pending behind it
  gReleased = true;
  WaitUntil([&] { return gSyncsDone >= 2; });
  ASSERT_EQ(gSyncsDone, 2);
  testing::internal::CaptureStderr();
  EXPECT_FALSE(file.Append(kNone));
  const std::string said = testing::internal::GetCapturedStderr();
  EXPECT_EQ(said, "tile9: cannot sync the practice record " + path + ": " + std::strerror(EIO) +
                      "; recording stops\n");
}

// The thread that ran the last sync.
std::atomic<std::thread::id> gSyncedOn;
int NotedSync(int) {
  gSyncedOn = std::this_thread::get_id();
  return 0;
}

// Takes every descriptor there is; the function returned gives them back. Empty where that
// cannot be made.
std::function<void()> TakeEveryDescriptor() {
#if defined(TILE9_SANITIZE)
  // The sanitizers' runtime opens files of its own as it checks (UndefinedBehaviorSanitizer's
  // type checks read the process's maps): without a descriptor it reports what is not there.
  return nullptr;
#endif
  rlimit before{};
  EXPECT_EQ(getrlimit(RLIMIT_NOFILE, &before), 0);
  rlimit few = before;
  few.rlim_cur = 64;
  EXPECT_EQ(setrlimit(RLIMIT_NOFILE, &few), 0);
  auto taken = std::make_shared<std::vector<int>>();
  for (int fd; (fd = open("/dev/null", O_RDONLY | O_CLOEXEC)) >= 0;) taken->push_back(fd);
  return [before, taken] {
    for (const int fd : *taken) close(fd);
    setrlimit(RLIMIT_NOFILE, &before);
  };
}

// Leaves no room for a new thread's stack: the address space is limited to what is mapped and
// 2 MB more. Threads held meanwhile take the stacks that ended threads left to be reused.
// Empty where that cannot be made.
std::function<void()> LeaveNoRoomForAThread() {
#if defined(TILE9_SANITIZE)
  // AddressSanitizer keeps terabytes of address space: a limit near what is mapped leaves its
  // own allocations no room either.
  return nullptr;
#endif
  auto go = std::make_shared<std::promise<void>>();
  auto held = std::make_shared<std::vector<std::thread>>();
  const std::shared_future<void> went = go->get_future().share();
  for (int n = 0; n < 16; ++n) held->emplace_back([went] { went.wait(); });
  std::ifstream status("/proc/self/status");
  rlim_t mapped = 0;
  for (std::string key; status >> key;) {
    if (key == "VmSize:" && status >> mapped) break;
  }
  EXPECT_GT(mapped, 0u);
  rlimit before{};
  EXPECT_EQ(getrlimit(RLIMIT_AS, &before), 0);
  rlimit little = before;
  little.rlim_cur = mapped * 1024 + (2 << 20);
  EXPECT_EQ(setrlimit(RLIMIT_AS, &little), 0);
  auto giveBack = [before, go, held] {
    setrlimit(RLIMIT_AS, &before);
    go->set_value();
    for (std::thread& thread : *held) thread.join();
  };
  try {
    // A thread made now shows that the limit does not reach this process's threads: an
    // emulator (qemu-user) maps the emulated program's memory ahead. Nothing to take then.
    held->emplace_back([went] { went.wait(); });
  } catch (const std::system_error&) {
    return giveBack;
  }
  giveBack();
  return nullptr;
}

// Without a descriptor for the sync aside's copy or room for its thread, the line is synced in
// line, never left unsynced; the next line, with both, is synced aside again.
TEST(RecordFile, ALineWithoutACopyOrAThreadForTheSyncAsideIsSyncedInLine) {
  const struct {
    const char* what;
    std::function<void()> (*take)();
  } cases[] = {
      {"no descriptor", TakeEveryDescriptor},
      {"no room for a thread", LeaveNoRoomForAThread},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const fs::path dir = ScratchDir();
    const std::string path = (dir / "record.jsonl").string();
    {
      practice::RecordFile file(path, "tile9", NotedSync, true);
      ASSERT_TRUE(file.Open());
      gSyncedOn = std::thread::id();
      const std::function<void()> giveBack = c.take();
      if (!giveBack) {
        std::printf("%s cannot be made here\n", c.what);
        continue;
      }
      const bool appended = file.Append(kMia);
      giveBack();
      EXPECT_TRUE(appended);
      EXPECT_EQ(gSyncedOn.load(), std::this_thread::get_id()) << "not synced in line";
      gSyncedOn = std::thread::id();
      ASSERT_TRUE(file.Append(kLeo));
    }  // its last sync ended
    EXPECT_NE(gSyncedOn.load(), std::thread::id()) << "the next line was not synced";
    EXPECT_NE(gSyncedOn.load(), std::this_thread::get_id()) << "the next line not synced aside";
    EXPECT_EQ(Slurp(path), std::string(kMia) + "\n" + kLeo + "\n");
  }
}

// The descriptors this process has open now.
int OpenDescriptors() {
  int open = 0;
  for ([[maybe_unused]] const auto& fd : fs::directory_iterator("/proc/self/fd")) ++open;
  return open;
}

// Lines written while a sync is held share the next sync, whatever their number, and each
// copy of the record's descriptor given to the thread is closed.
TEST(RecordFile, LinesDuringASyncShareTheNextOne) {
  const fs::path dir = ScratchDir();
  const std::string path = (dir / "record.jsonl").string();
  gReleased = false;
  gFail = false;
  gSyncs = gSyncsDone = 0;
  const int before = OpenDescriptors();
  {
    practice::RecordFile file(path, "tile9", HeldSync, true);
    const ReleaseOnLeaving release;
    ASSERT_TRUE(file.Append(kMia));
    WaitUntil([&] { return gSyncs > 0; });
    ASSERT_EQ(gSyncs, 1);
    for (int line = 0; line < 5; ++line) ASSERT_TRUE(file.Append(kLeo));
    // The record's own, the copy being synced and the one for the next sync.
    EXPECT_EQ(OpenDescriptors(), before + 3);
  }
  EXPECT_EQ(gSyncs, 2) << "not one sync for the lines written during the first";
  EXPECT_EQ(OpenDescriptors(), before) << "a copy left open";
}

// The signals the thread of the last sync blocked.
sigset_t gSyncMask;
int MaskNotingSync(int) {
  pthread_sigmask(SIG_BLOCK, nullptr, &gSyncMask);
  return 0;
}

// A signal for the program (a quit, a child's end) never goes to the record's thread, where
// it would leave the program's own thread asleep, and the caller's mask stays as it was.
TEST(RecordFile, TheSyncThreadTakesNoSignal) {
  const fs::path dir = ScratchDir();
  const std::string path = (dir / "record.jsonl").string();
  sigset_t callers{};
  ASSERT_EQ(pthread_sigmask(SIG_BLOCK, nullptr, &callers), 0);
  sigemptyset(&gSyncMask);
  {
    practice::RecordFile file(path, "tile9", MaskNotingSync, true);
    ASSERT_TRUE(file.Append(kMia));
  }  // its sync ended
  sigset_t now{};
  ASSERT_EQ(pthread_sigmask(SIG_BLOCK, nullptr, &now), 0);
  for (const int signal : {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGCHLD, SIGALRM, SIGUSR1}) {
    EXPECT_TRUE(sigismember(&gSyncMask, signal)) << strsignal(signal);
    EXPECT_EQ(sigismember(&now, signal), sigismember(&callers, signal)) << strsignal(signal);
  }
}

// The threads of this process now.
int Threads() {
  int threads = 0;
  for ([[maybe_unused]] const auto& task : fs::directory_iterator("/proc/self/task")) ++threads;
  return threads;
}

// The record's thread runs while a sync aside is pending, and only then: a program at rest
// keeps no thread for its record, and the next line starts one again.
TEST(RecordFile, TheSyncThreadRunsOnlyWhileASyncIsPending) {
  const fs::path dir = ScratchDir();
  const std::string path = (dir / "record.jsonl").string();
  gReleased = false;
  gFail = false;
  gSyncs = gSyncsDone = 0;
  const int before = Threads();
  practice::RecordFile file(path, "tile9", HeldSync, true);
  const ReleaseOnLeaving release;
  ASSERT_TRUE(file.Open());
  EXPECT_EQ(Threads(), before) << "a thread before any line";
  ASSERT_TRUE(file.Append(kMia));
  EXPECT_EQ(Threads(), before + 1) << "no thread for the pending sync";
  ASSERT_TRUE(file.Append(kLeo));
  EXPECT_EQ(Threads(), before + 1) << "a second thread for a second line";
  gReleased = true;
  WaitUntil([&] { return Threads() <= before; });
  EXPECT_EQ(Threads(), before) << "the thread outlived its syncs";
  EXPECT_EQ(gSyncs, gSyncsDone);
  const int synced = gSyncsDone;
  ASSERT_TRUE(file.Append(kNone));
  WaitUntil([&] { return gSyncsDone != synced; });
  EXPECT_EQ(gSyncsDone, synced + 1) << "the line after a rest was not synced";
  EXPECT_FALSE(file.Failed());
}

// A program killed while its lines wait for a sync aside, or are being synced, leaves every
// line whose Append returned and at most a part of the next: the reader takes the whole lines
// and skips that part, and the next program's lines follow on lines of their own.
TEST(RecordFile, AKillLosesAtMostTheLineBeingWritten) {
  struct Case {
    const char* what;
    int (*sync)(int);
  } cases[] = {
      {"a sync that never ends", [](int) -> int { for (;;) pause(); }},
      {"slow syncs", [](int fd) {
         std::this_thread::sleep_for(std::chrono::milliseconds(3));
         return fdatasync(fd);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const fs::path dir = ScratchDir();
    const std::string path = (dir / "record.jsonl").string();
    int acks[2];
    ASSERT_EQ(pipe(acks), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      // One byte on the pipe for each line whose Append returned.
      close(acks[0]);
      practice::RecordFile file(path, "tile9", c.sync, true);
      for (int line = 0; line < 1000000 && file.Append(kMia); ++line) {
        if (write(acks[1], "+", 1) != 1) break;
      }
      _exit(3);
    }
    close(acks[1]);
    // Up to `most` bytes, or what came before a minute without one (a writer that hangs).
    auto readAcks = [&](size_t most) {
      size_t count = 0;
      char bytes[256];
      pollfd ready{acks[0], POLLIN, 0};
      while (count < most && poll(&ready, 1, 60000) == 1) {
        const ssize_t n = read(acks[0], bytes, std::min(sizeof bytes, most - count));
        if (n <= 0) break;
        count += static_cast<size_t>(n);
      }
      return count;
    };
    size_t appended = readAcks(200);
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    appended += readAcks(SIZE_MAX);
    close(acks[0]);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the writer ended before the kill: " << status;
    ASSERT_GE(appended, 200u);

    practice::Record record;
    std::string error;
    ASSERT_TRUE(practice::LoadRecord(path, record, error)) << error;
    EXPECT_GE(record.events.size(), appended) << "a line whose Append returned is missing";
    EXPECT_LE(record.events.size() + record.skipped, appended + 1);
    {
      practice::RecordFile next(path);
      ASSERT_TRUE(next.Append(kLeo));
    }
    practice::Record after;
    ASSERT_TRUE(practice::LoadRecord(path, after, error)) << error;
    EXPECT_EQ(after.events.size(), record.events.size() + 1);
    EXPECT_EQ(after.skipped, record.skipped);
    EXPECT_EQ(after.events.back().child, "Leo");
  }
}

}  // namespace
}  // namespace tile9test
