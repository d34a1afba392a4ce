// The practice record of a played session: the harness with --record, driven in a closed
// loop through every exercise that asks something, writes exactly the events played (right
// and wrong answers, hints, the race's end, the bar's landing, the drill's question) with
// their wall times and durations; keys typed ahead of their question are marked; without
// --record nothing is written.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "practice/record_events.h"
#include "replay_support.h"

namespace tile9test {
namespace {

// One event the test played: its name, its fields as the record writes them (without "ms"),
// and the virtual second at which the program read the key that made it (negative: not timed
// by the test).
struct Played {
  std::string e;
  std::string fields;  // "shown=4 key=1 right=true hint=false"
  double at = -1;
};

// An event's fields in Played's form, "ms" left out.
std::string FieldsOf(const practice::Event& event) {
  std::string out;
  for (const auto& [name, value] : event.fields) {
    if (name == "ms") continue;
    if (!out.empty()) out += " ";
    out += name + "=";
    switch (value.kind) {
      case practice::Value::kText: out += value.text; break;
      case practice::Value::kBool: out += value.truth ? "true" : "false"; break;
      case practice::Value::kNumber: out += std::to_string(static_cast<long long>(value.number)); break;
    }
  }
  return out;
}

// Seconds after 10:00:00 of a record time's clock part.
double ClockSeconds(const std::string& t) {
  int h = 0, m = 0;
  double s = 0;
  std::sscanf(t.c_str() + 11, "%d:%d:%lf", &h, &m, &s);
  return (h - 10) * 3600 + m * 60 + s;
}

class Player {
 public:
  explicit Player(const std::string& record) : session_("10:00:00", {"--record", record}) {}

  double Now() { return JsonNumber(session_.State(), "time"); }
  int Var(const std::string& name) { return static_cast<int>(JsonNumber(session_.State(), name)); }
  void Send(const std::string& line) { session_.Send(line); }
  void Wait(double seconds) { session_.Wait(seconds); }
  // Presses `key` now and returns the virtual time it was pressed at.
  double Key(const std::string& key) {
    const double now = Now();
    Send("key " + key);
    return now;
  }
  int Finish() { return session_.Finish(); }
  void Kill() { session_.Kill(); }

 private:
  ReplaySession session_;
};

std::string Digit(int d) { return std::to_string(d); }

// An environment variable set for the guard's lifetime, as it was afterwards.
class ScopedVariable {
 public:
  ScopedVariable(const char* name, const std::string& value) : name_(name) {
    const char* old = std::getenv(name);
    if (old != nullptr) old_ = old;
    wasSet_ = old != nullptr;
    setenv(name, value.c_str(), 1);
  }
  ~ScopedVariable() {
    if (wasSet_) {
      setenv(name_, old_.c_str(), 1);
    } else {
      unsetenv(name_);
    }
  }

 private:
  const char* name_;
  std::string old_;
  bool wasSet_ = false;
};

TEST(PracticeRecord, ASessionThroughEveryExerciseIsRecordedAsPlayed) {
  const std::string path = (ScratchDir() / "record.jsonl").string();
  std::vector<Played> played = {{"session_start", ""}};
  Player p(path);
  p.Wait(1);

  // The complement of five with numbers: a right first key, then a wrong key, the hint, and the
  // right one; ESC at the third question.
  p.Send("grph 1");
  p.Wait(0.5);
  p.Send("grph 2");
  played.push_back({"enter", "x=ComplementWithNumbers"});
  p.Wait(3);
  int friendOf = p.Var("SlideCount");
  double at = p.Key(Digit(friendOf));
  played.push_back({"complement_answer",
                    "shown=" + Digit(5 - friendOf) + " key=" + Digit(friendOf) +
                        " right=true hint=false ahead=false",
                    at});
  p.Wait(12);
  friendOf = p.Var("SlideCount");
  const int wrong = (friendOf + 1) % 10;
  at = p.Key(Digit(wrong));
  played.push_back({"complement_answer",
                    "shown=" + Digit(5 - friendOf) + " key=" + Digit(wrong) +
                        " right=false hint=false ahead=false",
                    at});
  p.Wait(4);
  at = p.Key(Digit(friendOf));
  played.push_back({"complement_answer",
                    "shown=" + Digit(5 - friendOf) + " key=" + Digit(friendOf) +
                        " right=true hint=true ahead=false",
                    at});
  p.Wait(12);
  p.Key("Esc");
  played.push_back({"leave", "x=ComplementWithNumbers"});
  p.Wait(1);

  // The complement of five with tiles: one demonstration, then ESC.
  p.Send("grph 1");
  played.push_back({"enter", "x=ComplementWithTiles"});
  p.Wait(3);
  at = p.Key("Return");
  played.push_back({"complement_shown", "shown=" + Digit(5 - p.Var("SlideCount")) + " ahead=false", at});
  p.Wait(12);
  p.Key("Esc");
  played.push_back({"leave", "x=ComplementWithTiles"});
  p.Wait(1);
  p.Send("grph 3");
  p.Wait(1);

  // The race: a wrong key and the right one, then ESC; the end box back to the menu.
  p.Send("grph 8");
  played.push_back({"enter", "x=RunRaceGame"});
  p.Wait(3.2);
  const double startKey = p.Key("Space");
  p.Wait(1);
  const int a = p.Var("ChildMinuend"), b = p.Var("ChildSubtrahend");
  const std::string problem = "a=" + Digit(a) + " b=" + Digit(b);
  at = p.Key(Digit((a - b + 1) % 10));
  played.push_back({"race_answer", problem + " key=" + Digit((a - b + 1) % 10) + " right=false ahead=false", at});
  p.Wait(1);
  at = p.Key(Digit(a - b));
  played.push_back({"race_answer", problem + " key=" + Digit(a - b) + " right=true ahead=false", at});
  p.Wait(5);
  const double escAt = p.Key("Esc");
  played.push_back({"race_end", "result=left", escAt});
  p.Wait(1);
  p.Send("grph A");
  played.push_back({"leave", "x=RunRaceGame"});
  p.Wait(1);

  // The falling-tile game: one bar falls unsteered and lands; ESC at the next bar.
  p.Send("grph 7");
  played.push_back({"enter", "x=FallingTileGame"});
  p.Wait(4);
  p.Key("Space");
  p.Wait(1);
  const int length = p.Var("BarLength"), column = p.Var("BarColumn");
  const bool hit = column == p.Var("FriendColumn");
  while (p.Var("FallStep") < 35) p.Wait(0.25);
  played.push_back({"bar", "len=" + Digit(length) + " col=" + Digit(column) +
                               " hit=" + (hit ? "true" : "false") + " speed=5"});
  p.Key("Esc");
  played.push_back({"leave", "x=FallingTileGame"});
  p.Wait(12);

  // A drill: one question seen through, then ESC.
  p.Send("grph 6");
  played.push_back({"enter", "x=RunSubtractionDrill"});
  p.Wait(3);
  const std::string question =
      "drill=UpTo9 a=" + Digit(p.Var("Minuend")) + " b=" + Digit(p.Var("Subtrahend"));
  at = p.Key("Return");
  played.push_back({"drill_question", question + " ahead=false", at});
  p.Wait(12);
  p.Key("Esc");
  played.push_back({"leave", "x=RunSubtractionDrill"});
  p.Wait(1);
  played.push_back({"session_end", ""});
  ASSERT_EQ(p.Finish(), 0);

  const practice::Record record = practice::ReadEvents(ReadFile(path));
  EXPECT_EQ(record.skipped, 0);
  ASSERT_EQ(record.events.size(), played.size());
  for (size_t i = 0; i < played.size(); ++i) {
    const practice::Event& got = record.events[i];
    EXPECT_EQ(got.e, played[i].e) << "event " << i;
    EXPECT_EQ(FieldsOf(got), played[i].fields) << "event " << i << " " << got.e;
    // Each key is read the moment it comes: the event's clock time is the key's.
    if (played[i].at >= 0) {
      EXPECT_NEAR(ClockSeconds(got.t), played[i].at, 0.01) << "event " << i << " " << got.e;
    }
  }
  // Durations: the second answer after the hint came 4 seconds after the wrong key, the right
  // race answer 1 second after the wrong one; the race ran from its start key to ESC.
  EXPECT_NEAR(record.events[4].Whole(tile9::record_format::kMs) - record.events[3].Whole(tile9::record_format::kMs), 4000, 10);
  EXPECT_NEAR(record.events[11].Whole(tile9::record_format::kMs) - record.events[10].Whole(tile9::record_format::kMs), 1000, 10);
  EXPECT_NEAR(record.events[12].Whole(tile9::record_format::kMs), (escAt - startKey) * 1000, 10);
  // An exercise's time spent runs from its enter to its leave.
  for (size_t i = 0; i < record.events.size(); ++i) {
    if (record.events[i].e != "leave") continue;
    size_t enter = i;
    while (record.events[enter].e != "enter") --enter;
    EXPECT_NEAR(record.events[i].Whole(tile9::record_format::kMs),
                (ClockSeconds(record.events[i].t) - ClockSeconds(record.events[enter].t)) * 1000, 2)
        << "leave at event " << i;
  }
}

// Keys typed ahead of a question (mashed during the praise and the pause before it) answer it
// at once, as they always did; the record marks those answers, not the ones typed after the
// question appeared, in a drill and in the complement exercise with numbers.
TEST(PracticeRecord, AnswersTypedAheadOfTheirQuestionAreMarked) {
  namespace format = tile9::record_format;
  const std::string path = (ScratchDir() / "record.jsonl").string();
  Player p(path);
  p.Wait(1);
  p.Send("grph 6");  // a drill
  p.Wait(3);
  p.Key("Return");  // seen: the slide, the praise, the pause, the next question
  p.Wait(0.2);
  p.Key("Return");  // typed ahead: answers the second question the moment it is up
  p.Key("Return");  // and the third
  p.Wait(40);
  p.Key("Return");  // the fourth, seen
  p.Wait(12);
  p.Key("Esc");
  p.Wait(1);
  p.Send("grph 1");  // the complement with numbers
  p.Wait(0.5);
  p.Send("grph 2");
  p.Wait(0.5);
  p.Key("9");  // before the first digit appears: a wrong answer typed ahead
  p.Wait(8);
  p.Key(Digit(p.Var("SlideCount")));  // after the hint
  p.Wait(1);
  p.Key("Esc");
  p.Wait(1);
  ASSERT_EQ(p.Finish(), 0);

  const practice::Record record = practice::ReadEvents(ReadFile(path));
  std::string marks;
  for (const practice::Event& e : record.events) {
    if (!e.Is(format::kDrillQuestion) && !e.Is(format::kComplementAnswer)) continue;
    marks += e.Truth(format::kAhead) ? "A" : "-";
    if (e.Truth(format::kAhead)) EXPECT_LT(e.Whole(format::kMs), 50) << "typed ahead: at once";
  }
  EXPECT_EQ(marks, "-AA-A-");
}

TEST(PracticeRecord, AKilledRunKeepsEveryEventBeforeTheKill) {
  const std::string path = (ScratchDir() / "record.jsonl").string();
  {
    Player p(path);
    p.Wait(1);
    p.Send("grph 1");
    p.Wait(0.5);
    p.Send("grph 2");
    p.Wait(3);
    p.Key(Digit(p.Var("SlideCount")));
    p.Wait(0.5);
    p.Kill();
  }
  const practice::Record record = practice::ReadEvents(ReadFile(path));
  EXPECT_EQ(record.skipped, 0);
  std::vector<std::string> names;
  for (const practice::Event& e : record.events) names.push_back(e.e);
  EXPECT_EQ(names, (std::vector<std::string>{"session_start", "enter", "complement_answer"}));
}

// Recording changes nothing the program shows or does: the same script with and without
// --record gives the same log and the same pictures, through every exercise that records.
TEST(PracticeRecord, RecordingChangesNoScreenAndNoLog) {
  const std::string script =
      "grph 1\nwait 0.5\ngrph 2\nwait 3\ntype 1234\nwait 9\nshot numbers\nkey Esc\nwait 1\n"
      "grph 1\nwait 3\nkey Return\nwait 4\nkey Esc\nwait 1\ngrph 3\nwait 1\n"
      "grph 8\nwait 3.2\nkey Space\nwait 1\ntype 0123456789\nwait 2\nshot race\nkey Esc\nwait 1\n"
      "grph A\nwait 1\ngrph 7\nwait 4\nkey Space\nwait 14\nshot fall\nkey Esc\nwait 12\n"
      "grph 6\nwait 3\nkey Return\nwait 6\nshot drill\nkey Esc\nwait 1\n";
  const std::filesystem::path dir = ScratchDir();
  const ReplayRun plain = RunReplayBinary(script, {"--out", (dir / "plain").string()});
  const ReplayRun recorded = RunReplayBinary(
      script, {"--out", (dir / "recorded").string(), "--record", (dir / "r.jsonl").string()});
  ASSERT_EQ(plain.exitCode, 0) << plain.errors;
  ASSERT_EQ(recorded.exitCode, 0) << recorded.errors;
  EXPECT_EQ(ReadFile(dir / "plain" / "log.txt"), ReadFile(dir / "recorded" / "log.txt"));
  for (const char* shot : {"numbers.gfx", "numbers.txt", "race.gfx", "race.txt", "fall.gfx",
                           "fall.txt", "drill.gfx", "drill.txt"}) {
    const std::string want = ReadFile(dir / "plain" / shot);
    EXPECT_FALSE(want.empty()) << shot;
    EXPECT_EQ(want, ReadFile(dir / "recorded" / shot)) << shot;
  }
  const practice::Record record = practice::ReadEvents(ReadFile(dir / "r.jsonl"));
  std::string kinds;
  for (const practice::Event& e : record.events) {
    if (kinds.find(e.e) == std::string::npos) kinds += e.e + " ";
  }
  EXPECT_EQ(kinds,
            "session_start enter complement_answer leave complement_shown race_answer race_end "
            "bar drill_question session_end ");
}

// A record that cannot be written fails the run at once, naming the file.
TEST(PracticeRecord, ARecordThatCannotBeWrittenFailsTheRun) {
  const std::filesystem::path dir = ScratchDir();
  std::ofstream(dir / "file") << "x";
  const std::string path = (dir / "file" / "record.jsonl").string();
  const ReplayRun run =
      RunReplayBinary("wait 1\n", {"--out", (dir / "out").string(), "--record", path});
  EXPECT_EQ(run.exitCode, 2);
  EXPECT_NE(run.errors.find("tile9-replay: cannot open the practice record " + path),
            std::string::npos)
      << run.errors;
}

// Without --record the harness writes no record, neither in the default place nor elsewhere.
TEST(PracticeRecord, NothingIsRecordedWithoutTheOption) {
  const std::filesystem::path dir = ScratchDir();
  const std::string home = (dir / "home").string(), data = (dir / "data").string();
  ReplayRun run;
  {
    const ScopedVariable homeVar("HOME", home), dataVar("XDG_DATA_HOME", data);
    run = RunReplayBinary("grph 1\nwait 1\ngrph 2\nwait 3\nkey 1\nwait 2\nkey Esc\nwait 1\n",
                          {"--out", (dir / "out").string()});
  }
  ASSERT_EQ(run.exitCode, 0) << run.errors;
  EXPECT_FALSE(std::filesystem::exists(home));
  EXPECT_FALSE(std::filesystem::exists(data));
  for (const auto& entry : std::filesystem::recursive_directory_iterator(dir / "out")) {
    EXPECT_NE(entry.path().extension(), ".jsonl") << entry.path();
  }
}

}  // namespace
}  // namespace tile9test
