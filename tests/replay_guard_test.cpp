// The harness against its files and its input, through the real program: links in the output
// folder, lost answers, endless lines, messages safe to print, runs of dropped keys.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "frontends/quoted.h"
#include "replay_support.h"

namespace {

namespace fs = std::filesystem;
using tile9test::ReadFile;
using tile9test::ReplayRun;
using tile9test::RunReplayBinary;
using tile9test::RunReplayProcess;
using tile9test::ScratchDir;
using tile9test::Stdout;

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  size_t start = 0;
  for (size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1) {
    lines.push_back(text.substr(start, end - start));
  }
  if (start < text.size()) lines.push_back(text.substr(start));
  return lines;
}

fs::path WriteScript(const fs::path& dir, const std::string& text) {
  const fs::path path = dir / "script.txt";
  std::ofstream(path, std::ios::binary) << text;
  return path;
}

// The events of a log that are dropped keys, without their common start.
std::vector<std::string> Drops(const ReplayRun& run) {
  const std::string lead = "key dropped, buffer full: ";
  std::vector<std::string> drops;
  for (const std::string& event : run.LogEvents()) {
    if (event.starts_with(lead)) drops.push_back(event.substr(lead.size()));
  }
  return drops;
}

// tile9-replay SCRIPT --out DIR, with run.dir the output folder.
ReplayRun RunInto(const std::string& script) {
  const fs::path out = ScratchDir();
  ReplayRun run = RunReplayBinary(script, {"--out", out.string()});
  run.dir = out;
  return run;
}

const std::string kFillBuffer = "type " + std::string(16, 'a') + "\n";  // the 16 keys it holds

// A link in the output folder, at any name the run writes, is refused with one line and the
// file it points to stays as it was; nothing else of the output is left half made.
TEST(ReplayGuard, NothingIsWrittenThroughASymbolicLink) {
  for (const std::string name : {"log.txt", "a.json", "s.png", "s.txt"}) {
    const fs::path out = ScratchDir(), victim = out.parent_path() / (name + ".victim");
    std::ofstream(victim) << "keep\n";
    fs::create_symlink(victim, out / name);
    ReplayRun run = RunReplayBinary("wait 1\nstate a\nshot s\n", {"--out", out.string()});
    EXPECT_EQ(run.exitCode, 2) << name;
    EXPECT_EQ(Lines(run.errors).size(), 1u) << run.errors;
    EXPECT_NE(run.errors.find((out / name).string() + ": it is a symbolic link"),
              std::string::npos)
        << run.errors;
    EXPECT_EQ(ReadFile(victim), "keep\n") << name;
    EXPECT_TRUE(fs::is_symlink(out / name)) << name;
    for (const auto& entry : fs::directory_iterator(out)) {
      EXPECT_NE(entry.path().filename().string()[0], '.') << "a temporary file left: " << entry;
    }
    fs::remove(victim);
  }
}

// The random-input mode writes its run's script fresh too, never through a link.
TEST(ReplayGuard, TheRandomInputRunRefusesALinkForItsScript) {
  const fs::path out = ScratchDir(), victim = out.parent_path() / "run.victim";
  std::ofstream(victim) << "keep\n";
  fs::create_symlink(victim, out / "run.txt");
  ReplayRun run = RunReplayBinary("", {"--monkey", "1", "--hours", "0.01", "--out", out.string()},
                                  /*scriptFromFile=*/false);
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_NE(run.errors.find("cannot write to the output folder"), std::string::npos) << run.errors;
  EXPECT_EQ(ReadFile(victim), "keep\n");
  fs::remove(victim);
}

// A hard link at an output name is replaced, never written through.
TEST(ReplayGuard, AHardLinkIsReplacedAndItsOtherNameKept) {
  const fs::path out = ScratchDir(), victim = out.parent_path() / "hard.victim";
  std::ofstream(victim) << "keep\n";
  fs::create_hard_link(victim, out / "log.txt");
  fs::create_hard_link(victim, out / "a.json");
  ReplayRun run = RunReplayBinary("wait 1\nstate a\n", {"--out", out.string()});
  ASSERT_EQ(run.exitCode, 0) << run.errors;
  EXPECT_EQ(ReadFile(victim), "keep\n");
  EXPECT_EQ(fs::hard_link_count(victim), 1u);
  EXPECT_NE(ReadFile(out / "a.json").find("\"clock\""), std::string::npos);
  fs::remove(victim);
}

// With standard output closed, full or a pipe nobody reads, the closed loop and `state -` stop
// at the first lost answer with one line and exit code 2.
TEST(ReplayGuard, LostAnswersStopTheRun) {
  const fs::path dir = ScratchDir();
  const fs::path loop = WriteScript(dir, "wait 1\nkey Tab\nwait 1\nquit\n");
  const fs::path file = dir / "state.txt";
  std::ofstream(file) << "wait 1\nstate -\nwait 1\n";
  struct Case {
    Stdout how;
    const char* reason;
  } cases[] = {{Stdout::kClosed, "Bad file descriptor"},
               {Stdout::kFull, "No space left on device"},
               {Stdout::kBrokenPipe, "Broken pipe"}};
  for (const Case& c : cases) {
    for (const bool closedLoop : {true, false}) {
      const std::string out = (dir / "out").string();
      ReplayRun run =
          closedLoop ? RunReplayProcess({"-", "--out", out}, loop.string(), c.how)
                     : RunReplayProcess({file.string(), "--out", out}, "/dev/null", c.how);
      EXPECT_EQ(run.exitCode, 2) << c.reason << closedLoop << run.errors;
      EXPECT_EQ(Lines(run.errors).size(), 1u) << run.errors;
      EXPECT_NE(run.errors.find(std::string(closedLoop ? "line 1: " : "line 2: ") +
                                "cannot write the answer on standard output: " + c.reason),
                std::string::npos)
          << run.errors;
    }
  }
}

// A line is at most 64 KiB: one longer, or an endless one, stops the run before it starts (a
// script file) or when it comes (standard input), quoting only its start.
TEST(ReplayGuard, LinesLongerThan64KiBAreRefused) {
  const fs::path dir = ScratchDir();
  const std::string longest = std::string(1, '#').append(65535, 'x').append("\n");
  std::string nuls;
  for (int i = 0; i < 80; ++i) nuls += "\\x00";
  nuls += "...";
  struct Case {
    std::string script;  // empty: standard input from /dev/zero
    bool fromStdin;
    int line;  // the refused line, 0 for none
    std::string quoted;
  } cases[] = {
      {std::string(1 << 20, '\0'), false, 1, nuls},
      {"", true, 1, nuls},
      {"wait 1\n" + longest + "#" + longest, false, 3, "##" + std::string(78, 'x') + "..."},
      {"wait 1\n" + longest + "#" + longest, true, 3, "##" + std::string(78, 'x') + "..."},
      {"wait 1\n" + longest, false, 0, ""},
  };
  for (const Case& c : cases) {
    const fs::path script = WriteScript(dir, c.script);
    const std::string out = (dir / "out").string();
    fs::remove_all(out);
    const std::string input = c.script.empty() ? "/dev/zero" : script.string();
    ReplayRun run = c.fromStdin ? RunReplayProcess({"-", "--out", out}, input)
                                : RunReplayProcess({script.string(), "--out", out}, "/dev/null");
    if (c.line == 0) {
      EXPECT_EQ(run.exitCode, 0) << run.errors;
      continue;
    }
    EXPECT_EQ(run.exitCode, 2) << c.line;
    EXPECT_EQ(run.errors, "tile9-replay: line " + std::to_string(c.line) +
                              ": the line is longer than 64 KiB (65536 bytes), the most a line "
                              "may hold: '" + c.quoted + "'\n");
    EXPECT_EQ(fs::exists(out), c.fromStdin) << "a checked script creates nothing";
  }
}

// An error quotes at most 80 characters of what it names, with control bytes escaped.
TEST(ReplayGuard, MessagesQuoteTheOffendingTextSafely) {
  struct Case {
    std::string line;
    std::string message;
  } cases[] = {
      {std::string("wa\0it 1", 7), "line 1: unknown command 'wa\\x00it'"},
      {"key \x1b[2J\x07", "line 1: unknown key '\\x1b[2J\\x07'"},
      {"wait 1\x7f", "line 1: wait takes a number of seconds (0 to 10000000), got '1\\x7f'"},
      {"click " + std::string(60000, '9'),
       "line 1: click takes a row 1-25 and a column 1-80, got '" + std::string(80, '9') + "...'"},
      {"shot \xe2\x80\xae\xc2\x9b", "line 1: shot takes a file name of letters, digits, '-', "
                                    "'_' and '.', got '\xe2\x80\xae\\xc2\\x9b'"},
  };
  for (const Case& c : cases) {
    ReplayRun run = RunReplayBinary(c.line + "\n", {"--out", (ScratchDir() / "o").string()});
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_EQ(run.errors, "tile9-replay: " + c.message + "\n");
  }
  ReplayRun option = RunReplayBinary("", {"--clock", std::string(5000, '\x1b'), "--out", (ScratchDir() / "o").string()});
  EXPECT_EQ(option.exitCode, 2);
  EXPECT_LT(option.errors.size(), 500u) << option.errors.size() << " bytes";
  EXPECT_NE(option.errors.find("got '\\x1b\\x1b"), std::string::npos) << option.errors;
}

TEST(ReplayGuard, QuotedTextKeepsPrintableCharactersAndEscapesTheRest) {
  struct Case {
    std::string text;
    size_t most;
    std::string quoted;
  } cases[] = {
      {"plain text", 80, "plain text"},
      {"タイル", 80, "タイル"},
      {"タイル", 2, "タイ..."},
      {"a\\b", 80, "a\\\\b"},
      {std::string("\0\t\n\r\x1b\x7f", 6), 80, "\\x00\\x09\\x0a\\x0d\\x1b\\x7f"},
      {"\xc2\x85\xc2\xa0", 80, "\\xc2\\x85\xc2\xa0"},           // C1 NEL escaped, NBSP kept
      {"\xff\xc0\xaf\xe3\x82", 80, "\\xff\\xc0\\xaf\\xe3\\x82"},  // not UTF-8, overlong, cut
      {"\xed\xa0\x80", 80, "\\xed\\xa0\\x80"},                  // a surrogate
      {std::string(81, 'a'), 80, std::string(80, 'a') + "..."},
      {std::string(80, 'a'), 80, std::string(80, 'a')},
  };
  for (const Case& c : cases) EXPECT_EQ(frontends::Quoted(c.text, c.most), c.quoted) << c.text;
}

// Keys typed into a full buffer: a run of the same key is one line of the log with its count,
// at the time of its first drop; another key begins a new run.
TEST(ReplayGuard, ARunOfOneDroppedKeyIsLoggedOnceWithItsCount) {
  ReplayRun run = RunInto("wait 1\n" + kFillBuffer + "type xxx\ntype yy\nkey x\ntype " +
                          std::string(2400, 'z') + "\nwait 1\ngrph E\nwait 1\n");
  ASSERT_EQ(run.exitCode, 0) << run.errors;
  EXPECT_EQ(Drops(run), (std::vector<std::string>{"x (×3)", "y (×2)", "x", "z (×2,400)"}));
  const std::vector<tile9test::LogEntry> entries = run.LogEntries();
  EXPECT_TRUE(std::is_sorted(entries.begin(), entries.end(),
                             [](const auto& a, const auto& b) { return a.time < b.time; }));
  EXPECT_EQ(entries.back().event, "end");
}

// '#' begins a comment on every kind of line but `type`, whose text is typed whole.
TEST(ReplayGuard, AHashBeginsACommentExceptInTypedText) {
  ReplayRun run = RunInto("wait 1 # settle\n" + kFillBuffer +
                          "type 1 #n\nkey Return # go\nkey #\nwait 0.5\t# half\n");
  ASSERT_EQ(run.exitCode, 0) << run.errors;
  EXPECT_EQ(Drops(run), (std::vector<std::string>{"1", "Space", "#", "n", "Return", "#"}));
}

}  // namespace
