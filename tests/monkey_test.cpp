// The random-input driver of the harness: a clean run reports what it reached and leaves no
// script; a failed run leaves the script of its program run, and that script brings the
// program to the very state in which the driver stopped; crashes and stalls leave it too.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "replay_support.h"

extern char** environ;

namespace {

using tile9test::ReadFile;
using tile9test::RunReplayBinary;

TEST(Monkey, ACleanRunPrintsTheSeedAndTheScreensAndLeavesNoScript) {
  const std::filesystem::path out = tile9test::ScratchDir() / "monkey";
  tile9test::ReplayRun run =
      RunReplayBinary("", {"--monkey", "3", "--hours", "0.5", "--out", out.string()}, false);
  ASSERT_EQ(run.exitCode, 0) << run.errors;
  const std::string printed = ReadFile(run.dir / "stdout.txt");
  EXPECT_EQ(printed.rfind("tile9-replay --monkey 3 --hours 0.5\n", 0), 0u) << printed;
  EXPECT_NE(printed.find("screens reached (times entered):\n  "), std::string::npos) << printed;
  EXPECT_NE(printed.find("  RunSubtractionDrill/"), std::string::npos) << printed;
  EXPECT_FALSE(std::filesystem::exists(out / "run.txt"));
  EXPECT_FALSE(std::filesystem::exists(out / "failure.txt"));
}

// A pace bound no program can meet makes the first measurement fail, in the middle of a run.
TEST(Monkey, AFailedRunsScriptReplaysToTheStateTheDriverSaw) {
  const std::filesystem::path out = tile9test::ScratchDir() / "monkey";
  tile9test::ReplayRun run = RunReplayBinary(
      "",
      {"--monkey", "11", "--hours", "2", "--max-real-per-hour", "0.000001", "--out", out.string()},
      false);
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_NE(run.errors.find("the program ran slow"), std::string::npos) << run.errors;
  EXPECT_NE(run.errors.find((out / "failure.txt").string()), std::string::npos) << run.errors;
  const std::string script = ReadFile(out / "failure.txt");
  EXPECT_EQ(script.rfind("# tile9-replay --monkey 11, run ", 0), 0u) << script.substr(0, 80);

  const std::filesystem::path again = tile9test::ScratchDir() / "again";
  tile9test::ReplayRun replay =
      RunReplayBinary("", {(out / "failure.txt").string(), "--out", again.string()}, false);
  ASSERT_EQ(replay.exitCode, 0) << replay.errors;
  EXPECT_EQ(ReadFile(again / "failure.json"), ReadFile(out / "failure-seen.json"));
  EXPECT_TRUE(std::filesystem::exists(again / "failure.png"));
}

// Bounds a thousand times too tight: the first way back to the menu takes longer than its
// bound, and the failure's script brings the program to the same unfinished way back.
TEST(Monkey, AScreenSlowerThanItsWayHomeBoundStopsTheRun) {
  const std::filesystem::path out = tile9test::ScratchDir() / "monkey";
  tile9test::ReplayRun run = RunReplayBinary(
      "", {"--monkey", "5", "--hours", "2", "--bound-scale", "0.001", "--out", out.string()},
      false);
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_NE(run.errors.find("stopped responding: still at "), std::string::npos) << run.errors;
  const std::filesystem::path again = tile9test::ScratchDir() / "again";
  tile9test::ReplayRun replay =
      RunReplayBinary("", {(out / "failure.txt").string(), "--out", again.string()}, false);
  ASSERT_EQ(replay.exitCode, 0) << replay.errors;
  EXPECT_EQ(ReadFile(again / "failure.json"), ReadFile(out / "failure-seen.json"));
}

TEST(Monkey, AStalledProgramLeavesItsRunsScript) {
  // A stall limit of a microsecond: the watch finds no progress at its first look.
  const std::filesystem::path out = tile9test::ScratchDir() / "monkey";
  tile9test::ReplayRun run = RunReplayBinary(
      "", {"--monkey", "2", "--hours", "1000", "--stall", "0.000001", "--out", out.string()},
      false);
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_NE(ReadFile(out / "failure.txt").find("# FAILED: stopped"), std::string::npos);
}

TEST(Monkey, ARunFileItCannotMakeStopsItWithOneLine) {
  // A link at run.txt: never written through, and no run without its script.
  const std::filesystem::path out = tile9test::ScratchDir() / "monkey";
  std::filesystem::create_directories(out);
  std::filesystem::create_symlink(out / "elsewhere", out / "run.txt");
  tile9test::ReplayRun run =
      RunReplayBinary("", {"--monkey", "2", "--hours", "1", "--out", out.string()}, false);
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_NE(run.errors.find("cannot write to the output folder"), std::string::npos) << run.errors;
  EXPECT_FALSE(std::filesystem::exists(out / "elsewhere"));
}

TEST(Monkey, ACrashLeavesItsRunsScript) {
  const std::filesystem::path out = tile9test::ScratchDir() / "monkey";
  const std::string outArg = out.string();
  std::vector<const char*> argv = {TILE9_REPLAY_BIN, "--monkey",     "4",    "--hours", "1000",
                                   "--out",          outArg.c_str(), nullptr};
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  pid_t pid = 0;
  ASSERT_EQ(posix_spawn(&pid, argv[0], &actions, nullptr, const_cast<char**>(argv.data()), environ),
            0);
  posix_spawn_file_actions_destroy(&actions);
  // Wait (generously) until a run has started, then fault it as a crash would.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (!std::filesystem::exists(out / "run.txt") && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  kill(pid, SIGSEGV);
  int status = 0;
  ASSERT_EQ(waitpid(pid, &status, 0), pid);
  EXPECT_FALSE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  EXPECT_NE(ReadFile(out / "failure.txt").find("# FAILED: "), std::string::npos);
  EXPECT_FALSE(std::filesystem::exists(out / "run.txt"));
}

TEST(Monkey, BadArgumentsAreRefused) {
  const std::string out = (tile9test::ScratchDir() / "monkey").string();
  const std::vector<std::vector<std::string>> cases = {
      {"--monkey", "x", "--hours", "1", "--out", out},
      {"--monkey", "-1", "--hours", "1", "--out", out},
      {"--monkey", "1", "--out", out},
      {"--monkey", "1", "--hours", "0", "--out", out},
      {"--monkey", "1", "--hours", "1e2", "--out", out},
      {"--monkey", "1", "--hours", "1"},
      {"--monkey", "1", "--hours", "1", "--stall", "0", "--out", out},
      {"script.txt", "--monkey", "1", "--hours", "1", "--out", out},
  };
  for (const auto& args : cases) {
    tile9test::ReplayRun run = RunReplayBinary("", args, false);
    EXPECT_EQ(run.exitCode, 2) << args[1] << " " << args[3];
    EXPECT_FALSE(std::filesystem::exists(out)) << args[1] << " " << args[3];
  }
}

}  // namespace
