// The practice record's format written, read back and written out: the exercises' events as
// the format gives them; which lines are events and which
// are set aside (unreadable, or out of their range), the same whatever pieces the bytes come
// in; the CSV's columns, its cells guarded against a spreadsheet's formulas, one child's rows;
// the wall clock of the front ends, local times in zones east and west of UTC, and the stamp
// each line carries.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "kit/record.h"
#include "kit/record_format.h"
#include "platform/machine.h"
#include "practice/csv_export.h"
#include "practice/record_events.h"
#include "practice/report_texts.h"
#include "practice/wall_clock.h"

namespace tile9test {
namespace {

namespace format = tile9::record_format;
using practice::LineKind;

constexpr char kT[] = "2027-01-02T10:00:00.000+00:00";

// A line of the record at kT: {"t":kT, then `members`}.
std::string Line(const std::string& members) {
  return std::string("{\"t\":\"") + kT + "\"," + members + "}";
}

const char* KindName(LineKind kind) {
  switch (kind) {
    case LineKind::kEvent: return "an event";
    case LineKind::kBlank: return "blank";
    case LineKind::kUnreadable: return "unreadable";
    case LineKind::kOutOfRange: return "out of range";
  }
  return "?";
}

constexpr char kBar[] = R"("e":"bar","len":2,"col":-1,"hit":true,"speed":5)";

std::string Bar(const std::string& more) { return Line(std::string(kBar) + "," + more); }
std::string BarWith(const std::string& len, const std::string& col, const std::string& speed) {
  return Line(R"("e":"bar","len":)" + len + R"(,"col":)" + col + R"(,"hit":true,"speed":)" + speed);
}
std::string Leave(const std::string& ms) {
  return Line(R"("e":"leave","x":"RunRaceGame","ms":)" + ms);
}
std::string WithSession(const std::string& session) {
  return Line(R"("e":"session_start","session":)" + session);
}
std::string WithChild(const std::string& child) {
  return Line(R"("e":"session_start","child":)" + child);
}
std::string Text(const std::string& text) { return "\"" + text + "\""; }

// Each event as the exercises' recording writes it, at the virtual time it happened, durations
// in whole milliseconds of virtual time; and read back, each is the event it was.
TEST(PracticeWrite, EachEventIsWrittenAsTheFormatGivesIt) {
  constexpr int64_t kMillion = 1'000'000;
  constexpr int64_t kStepsPerMs = pc98::Machine::kStepsPerSecond / 1000;
  pc98::Machine machine;
  const pc98::MachineScope current(machine);
  std::vector<std::pair<int64_t, std::string>> written;
  {
    const tile9::RecordSinkScope sink(
        [&written](int64_t nanos, const std::string& json) { written.emplace_back(nanos, json); });
    const tile9::RecordedSession session;
    machine.CountSteps(1'500 * kStepsPerMs);
    {
      const tile9::RecordedExercise exercise(format::kRaceGame);
      // The longest exercise the record reads, and a millisecond's part that does not count.
      machine.CountSteps((format::kMaxMs - 2'000) * kStepsPerMs + kStepsPerMs - 1);
      tile9::RecordRaceAnswer(4, 2, '=', false, 1000, true);
      tile9::RecordRaceEnd(format::kWon, 60000);
    }
    tile9::RecordComplementAnswer(2, '3', true, 1500, true, false);
    tile9::RecordComplementShown(1, 1990, true);
    tile9::RecordDrillQuestion("NineMinusSeven", 7, 1, 2000, false);
    tile9::RecordBar(2, -1, false, -2147478);
  }
  tile9::RecordBar(1, 1, true, 5);  // no sink: nothing written
  constexpr int64_t kLater = (format::kMaxMs - 500) * kMillion + kMillion - pc98::Machine::kStepNanos;
  const std::vector<std::pair<int64_t, std::string>> want = {
      {0, R"({"e":"session_start"})"},
      {1'500 * kMillion, R"({"e":"enter","x":"RunRaceGame"})"},
      {kLater, R"({"e":"race_answer","a":4,"b":2,"key":"=","right":false,"ms":1000,"ahead":true})"},
      {kLater, R"({"e":"race_end","result":"won","ms":60000})"},
      {kLater, R"({"e":"leave","x":"RunRaceGame","ms":2678398000})"},
      {kLater, R"({"e":"complement_answer","shown":2,"key":"3","right":true,"ms":1500,"hint":true,"ahead":false})"},
      {kLater, R"({"e":"complement_shown","shown":1,"ms":1990,"ahead":true})"},
      {kLater, R"({"e":"drill_question","drill":"NineMinusSeven","a":7,"b":1,"ms":2000,"ahead":false})"},
      {kLater, R"({"e":"bar","len":2,"col":-1,"hit":false,"speed":-2147478})"},
      {kLater, R"({"e":"session_end","ms":2678399500})"},
  };
  EXPECT_EQ(written, want);
  for (const auto& [nanos, json] : written) {
    practice::Event event;
    const std::string line = practice::StampedLine(0, {"5e", "Mia"}, json);
    ASSERT_EQ(practice::ReadLine(line, event), LineKind::kEvent) << line;
    EXPECT_NE(event.kind, nullptr) << line;
  }
}

// A duration over the longest the record reads (a window left open for weeks) is written as
// the longest, so that the line still reads.
TEST(PracticeWrite, ADurationOverTheLongestIsWrittenAsTheLongest) {
  constexpr int64_t kStepsPerMs = pc98::Machine::kStepsPerSecond / 1000;
  pc98::Machine machine;
  const pc98::MachineScope current(machine);
  std::vector<std::string> written;
  {
    const tile9::RecordSinkScope sink(
        [&written](int64_t, const std::string& json) { written.push_back(json); });
    const tile9::RecordedSession session;
    const tile9::RecordedExercise exercise(format::kRaceGame);
    machine.CountSteps((format::kMaxMs + 60'000) * kStepsPerMs);
    tile9::RecordRaceEnd(format::kLeft, format::kMaxMs + 1);
  }
  const std::string longest = std::to_string(format::kMaxMs);
  const std::vector<std::string> want = {
      R"({"e":"session_start"})",
      R"({"e":"enter","x":"RunRaceGame"})",
      R"({"e":"race_end","result":"left","ms":)" + longest + "}",
      R"({"e":"leave","x":"RunRaceGame","ms":)" + longest + "}",
      R"({"e":"session_end","ms":)" + longest + "}",
  };
  EXPECT_EQ(written, want);
  for (const std::string& json : written) {
    practice::Event event;
    EXPECT_EQ(practice::ReadLine(practice::StampedLine(0, {}, json), event), LineKind::kEvent)
        << json;
  }
}

TEST(PracticeWrite, AKeyIsItsCharacterWhenPrintableElseOther) {
  struct Case {
    int key;
    const char* recorded;
  } cases[] = {{'!', "!"},    {'~', "~"},      {'5', "5"},        {' ', "other"},
               {0x1b, "other"}, {0x7f, "other"}, {0xa5, "other"},  {0x100 + 'a', "other"},
               {-1, "other"}};
  for (const Case& c : cases) EXPECT_EQ(tile9::RecordedKey(c.key), c.recorded) << c.key;
}

// A name the format does not have is a programmer's error, stopped where assertions are on.
TEST(PracticeWrite, ANameOutsideTheFormatStopsTheProgram) {
  pc98::Machine machine;
  const pc98::MachineScope current(machine);
  const tile9::RecordSinkScope sink([](int64_t, const std::string&) {});
  EXPECT_DEBUG_DEATH(tile9::RecordRaceEnd("draw", 1), "a name the format does not have");
  EXPECT_DEBUG_DEATH(tile9::RecordDrillQuestion("UpTo10", 1, 1, 1, false), "a name the format does not have");
  EXPECT_DEBUG_DEATH(tile9::RecordedExercise("RunRaceGames"), "a name the format does not have");
}

TEST(PracticeRead, EveryLineIsAnEventOrSetAsideAsUnreadableOrOutOfRange) {
  const std::string maxMs = std::to_string(format::kMaxMs);
  const std::string overMs = std::to_string(format::kMaxMs + 1);
  struct Case {
    std::string line;
    LineKind kind;
  } cases[] = {
      // Events: each field at the ends of its range, JSON's blanks, escapes, later versions.
      {Line(kBar), LineKind::kEvent},
      {BarWith("1", "13", "-2147478"), LineKind::kEvent},
      {BarWith("4", "0", "2147488"), LineKind::kEvent},
      {Leave("0"), LineKind::kEvent},
      {Leave(maxMs), LineKind::kEvent},
      {Line(R"("e":"race_answer","a":0,"b":9,"key":"other","right":false,"ms":1)"), LineKind::kEvent},
      {Line(R"("e":"race_answer","a":9,"b":0,"key":"!","right":true,"ms":1)"), LineKind::kEvent},
      {Line(R"("e":"race_answer","a":9,"b":0,"key":"~","right":true,"ms":1)"), LineKind::kEvent},
      {Line(R"("e":"complement_shown","shown":4,"ms":2)"), LineKind::kEvent},
      // The field added since the first version: absent (an older line), or a truth.
      {Line(R"("e":"complement_shown","shown":4,"ms":2,"ahead":true)"), LineKind::kEvent},
      {Line(R"("e":"race_answer","a":9,"b":0,"key":"9","right":true,"ms":0,"ahead":false)"),
       LineKind::kEvent},
      {Line(R"("e":"drill_question","drill":"UpTo9","a":7,"b":3,"ms":9,"ahead":1)"),
       LineKind::kOutOfRange},
      {Line(R"("e":"complement_answer","shown":1,"key":"4","right":true,"ms":5,"hint":false,"ahead":"yes")"),
       LineKind::kOutOfRange},
      {Line(R"("e":"race_answer","a":9,"b":0,"key":"9","right":true,"ms":0,"ahead":null)"),
       LineKind::kOutOfRange},
      {Line(R"("e":"drill_question","drill":"SevenMinusThree","a":7,"b":3,"ms":9)"), LineKind::kEvent},
      {Line(R"("e":"race_end","result":"left","ms":9)"), LineKind::kEvent},
      {std::string(" {\t\"t\" : \"") + kT + "\" ,\"e\":\"session_start\" }\t", LineKind::kEvent},
      {Line(R"("e":"a later event","y":1e999,"z":null,"w":"\u00e9")"), LineKind::kEvent},
      {Bar(R"("new":-0.5e-3)"), LineKind::kEvent},
      {Line("\"e\":" + Text(std::string(format::kMaxEventBytes, 'e'))), LineKind::kEvent},
      {WithSession(Text(std::string(format::kMaxSessionBytes, 'f'))), LineKind::kEvent},
      {WithChild(Text(std::string(format::kMaxChildBytes, 'M'))), LineKind::kEvent},
      {WithChild(R"("\u00e9mile \ud83d\ude00")"), LineKind::kEvent},
      {WithChild("\"\xe3\x81\xbf\xe3\x81\x8a\""), LineKind::kEvent},  // UTF-8 as it stands
      {"  \t", LineKind::kBlank},
      // Numbers outside their range, or not written as a whole number.
      {Line(R"("e":"complement_shown","shown":1e300,"ms":2)"), LineKind::kOutOfRange},
      {BarWith("2", "-1", "1e999"), LineKind::kOutOfRange},
      {BarWith("2", "-1", "-1e999"), LineKind::kOutOfRange},
      {Leave("1e300"), LineKind::kOutOfRange},
      {Leave(overMs), LineKind::kOutOfRange},
      {Leave("-1"), LineKind::kOutOfRange},
      {Leave("99999999999999999999999"), LineKind::kOutOfRange},
      {BarWith("2", "-0", "5"), LineKind::kOutOfRange},
      {BarWith("1.5", "-1", "5"), LineKind::kOutOfRange},
      {BarWith("2.0", "-1", "5"), LineKind::kOutOfRange},
      {BarWith("2e0", "-1", "5"), LineKind::kOutOfRange},
      {BarWith("0", "-1", "5"), LineKind::kOutOfRange},
      {BarWith("5", "-1", "5"), LineKind::kOutOfRange},
      {BarWith("2", "-2", "5"), LineKind::kOutOfRange},
      {BarWith("2", "14", "5"), LineKind::kOutOfRange},
      {BarWith("2", "-1", "-2147479"), LineKind::kOutOfRange},
      {BarWith("2", "-1", "2147489"), LineKind::kOutOfRange},
      {BarWith("\"2\"", "-1", "5"), LineKind::kOutOfRange},
      {Line(R"("e":"race_answer","a":10,"b":0,"key":"1","right":true,"ms":1)"), LineKind::kOutOfRange},
      {Line(R"("e":"complement_shown","shown":0,"ms":2)"), LineKind::kOutOfRange},
      {Line(R"("e":"complement_shown","shown":5,"ms":2)"), LineKind::kOutOfRange},
      // A field missing or of another kind, or a name the format does not have.
      {Line(R"("e":"bar","len":2,"col":-1,"hit":true)"), LineKind::kOutOfRange},
      {Line(R"("e":"bar","len":2,"col":-1,"hit":1,"speed":5)"), LineKind::kOutOfRange},
      {Line(R"("e":"bar","len":2,"col":-1,"hit":null,"speed":5)"), LineKind::kOutOfRange},
      {Line(R"("e":"enter","x":"RunRaceGames")"), LineKind::kOutOfRange},
      {Line(R"("e":"enter","x":null)"), LineKind::kOutOfRange},
      {Line(R"("e":"drill_question","drill":"UpTo10","a":7,"b":3,"ms":9)"), LineKind::kOutOfRange},
      {Line(R"("e":"race_end","result":"draw","ms":9)"), LineKind::kOutOfRange},
      {Line(R"("e":"race_answer","a":9,"b":0,"key":"ab","right":true,"ms":1)"), LineKind::kOutOfRange},
      {Line(R"("e":"race_answer","a":9,"b":0,"key":" ","right":true,"ms":1)"), LineKind::kOutOfRange},
      {Line(R"("e":"race_answer","a":9,"b":0,"key":"\u007f","right":true,"ms":1)"), LineKind::kOutOfRange},
      {Line(R"("e":"race_answer","a":9,"b":0,"key":"","right":true,"ms":1)"), LineKind::kOutOfRange},
      // An event's name that no version writes: a control character in it, or too long.
      {Line(R"("e":"\u0000")"), LineKind::kOutOfRange},
      {Line(R"("e":"a\tlater event")"), LineKind::kOutOfRange},
      {Line(R"("e":"a\nlater event")"), LineKind::kOutOfRange},
      {Line("\"e\":" + Text(std::string(format::kMaxEventBytes + 1, 'e'))), LineKind::kOutOfRange},
      // A wall time that is none, a session or a child that is not theirs.
      {R"({"t":"2027-02-29T10:00:00.000+00:00","e":"session_start"})", LineKind::kOutOfRange},
      {R"({"t":"2027-01-02 10:00:00.000+00:00","e":"session_start"})", LineKind::kOutOfRange},
      {R"({"t":"2027-01-02T24:00:00.000+00:00","e":"session_start"})", LineKind::kOutOfRange},
      {R"({"t":"2027-01-02T10:00:00+00:00","e":"session_start"})", LineKind::kOutOfRange},
      {WithSession(Text(std::string(format::kMaxSessionBytes + 1, 'f'))), LineKind::kOutOfRange},
      {WithSession("\"\""), LineKind::kOutOfRange},
      {WithSession("5"), LineKind::kOutOfRange},
      {WithSession("null"), LineKind::kOutOfRange},
      {WithSession(R"("ab\u0001")"), LineKind::kOutOfRange},
      {WithChild(Text(std::string(format::kMaxChildBytes + 1, 'M'))), LineKind::kOutOfRange},
      {WithChild("\"\""), LineKind::kOutOfRange},
      {WithChild("\" Mia\""), LineKind::kOutOfRange},
      {WithChild("\"Mia \""), LineKind::kOutOfRange},
      {WithChild(R"("Mi\ta")"), LineKind::kOutOfRange},
      {WithChild(R"("Mi\u007fa")"), LineKind::kOutOfRange},
      {WithChild(R"("Mi\u0085a")"), LineKind::kOutOfRange},
      {WithChild(R"("Mi\u0000a")"), LineKind::kOutOfRange},
      {WithChild("7"), LineKind::kOutOfRange},
      {WithChild("true"), LineKind::kOutOfRange},
      {WithChild("null"), LineKind::kOutOfRange},
      // Not a number at all.
      {BarWith("1e", "-1", "5"), LineKind::kUnreadable},
      {BarWith("1-2", "-1", "5"), LineKind::kUnreadable},
      {BarWith("+1", "-1", "5"), LineKind::kUnreadable},
      {BarWith("01", "-1", "5"), LineKind::kUnreadable},
      {BarWith("-01", "-1", "5"), LineKind::kUnreadable},
      {BarWith(".5", "-1", "5"), LineKind::kUnreadable},
      {BarWith("1.", "-1", "5"), LineKind::kUnreadable},
      {BarWith("1e+", "-1", "5"), LineKind::kUnreadable},
      {BarWith("2", "-", "5"), LineKind::kUnreadable},
      {BarWith("0x1", "-1", "5"), LineKind::kUnreadable},
      {BarWith("Infinity", "-1", "5"), LineKind::kUnreadable},
      {BarWith("NaN", "-1", "5"), LineKind::kUnreadable},
      {BarWith("tru", "-1", "5"), LineKind::kUnreadable},
      // A member twice.
      {Bar(R"("len":2)"), LineKind::kUnreadable},
      {Line(R"("e":"bar","len":2,"len":2,"col":-1,"hit":true,"speed":5)"), LineKind::kUnreadable},
      {Line(R"("e":"session_start","t":"2027-01-02T10:00:00.000+00:00")"), LineKind::kUnreadable},
      {Line(R"("e":"session_start","e":"session_start")"), LineKind::kUnreadable},
      {Line(R"("e":"session_start","child":"Mia","child":"Mia")"), LineKind::kUnreadable},
      {Line(R"("e":"session_start","session":"a","session":"a")"), LineKind::kUnreadable},
      // The time or the event's name missing or not a text.
      {R"({"e":"session_start"})", LineKind::kUnreadable},
      {Line(R"("x":"RunRaceGame")"), LineKind::kUnreadable},
      {R"({"t":20270102,"e":"session_start"})", LineKind::kUnreadable},
      {R"({"t":null,"e":"session_start"})", LineKind::kUnreadable},
      {Line(R"("e":7)"), LineKind::kUnreadable},
      {Line(R"("e":null)"), LineKind::kUnreadable},
      {Line(R"("e":"")"), LineKind::kUnreadable},
      // Text that is not Unicode: half a surrogate pair, bytes that are not UTF-8.
      {WithChild(R"("\ud800")"), LineKind::kUnreadable},
      {WithChild(R"("\udc00")"), LineKind::kUnreadable},
      {WithChild(R"("\ud800\u0041")"), LineKind::kUnreadable},
      {WithChild(R"("\ud800x")"), LineKind::kUnreadable},
      {WithChild(R"("\ude00\ud83d")"), LineKind::kUnreadable},
      {WithChild("\"\xff\""), LineKind::kUnreadable},
      {WithChild("\"\xc0\xaf\""), LineKind::kUnreadable},
      {WithChild("\"\xe0\x80\xaf\""), LineKind::kUnreadable},
      {WithChild("\"\xed\xa0\x80\""), LineKind::kUnreadable},
      {WithChild("\"\xf4\x90\x80\x80\""), LineKind::kUnreadable},
      {WithChild("\"\xe3\x81\""), LineKind::kUnreadable},
      {WithChild("\"\x80\""), LineKind::kUnreadable},
      {WithChild(std::string("\"M\0a\"", 5)), LineKind::kUnreadable},
      {WithChild("\"M\ta\""), LineKind::kUnreadable},
      {WithChild(R"("M\xa")"), LineKind::kUnreadable},
      {WithChild(R"("M\u00")"), LineKind::kUnreadable},
      {Bar(R"("y":"\u00g0")"), LineKind::kUnreadable},
      // A bad escape ends nothing: what follows it cannot make the line whole.
      {Line(R"("e":"session_start","y":"\q,"z":"x")"), LineKind::kUnreadable},
      {Line(R"("e":"session_start","y":"\ud800,"z":"x")"), LineKind::kUnreadable},
      {Line(R"("e":"session_start","y":"\ud800\u00g0,"z":"x")"), LineKind::kUnreadable},
      {Line(R"("e":"session_start",:1)"), LineKind::kUnreadable},
      {Line(R"("e":"session_start",y:1)"), LineKind::kUnreadable},
      {Bar(R"("y":"\u-123")"), LineKind::kUnreadable},
      // Not one flat object.
      {Bar(R"("y":{})"), LineKind::kUnreadable},
      {Bar(R"("y":[1])"), LineKind::kUnreadable},
      {Line(kBar) + " x", LineKind::kUnreadable},
      {Line(kBar) + Line(kBar), LineKind::kUnreadable},
      {Line(std::string(kBar) + ","), LineKind::kUnreadable},
      {Line(R"("e":"session_start" "x":1)"), LineKind::kUnreadable},
      {Line(R"("e":"session_start","x")"), LineKind::kUnreadable},
      {Line(kBar).substr(0, 40), LineKind::kUnreadable},
      {std::string("\0\0", 2), LineKind::kUnreadable},
      {"{}", LineKind::kUnreadable},
  };
  for (const Case& c : cases) {
    practice::Event event;
    EXPECT_STREQ(KindName(practice::ReadLine(c.line, event)), KindName(c.kind)) << c.line;
  }
}

TEST(PracticeRead, TheCheckedFieldsGiveTheirValues) {
  practice::Event event;
  ASSERT_EQ(practice::ReadLine(
                Line(R"("e":"race_answer","session":"0a1b","a":6,"b":0,"key":"\"","right":true,"ms":12,"child":"\u00e9mile \ud83d\ude00")"),
                event),
            LineKind::kEvent);
  EXPECT_EQ(event.kind, format::FindEvent(format::kRaceAnswer));
  EXPECT_EQ(event.Whole(format::kMinuend), 6);
  EXPECT_EQ(event.Whole(format::kSubtrahend), 0);
  EXPECT_EQ(event.Whole(format::kMs), 12);
  EXPECT_EQ(event.Name(format::kKey), "\"");
  EXPECT_TRUE(event.Truth(format::kRight));
  EXPECT_EQ(event.session, "0a1b");
  EXPECT_EQ(event.child, "\xc3\xa9mile \xf0\x9f\x98\x80");
  EXPECT_EQ(event.unixMs, 1'798'884'000'000);  // 2027-01-02T10:00:00Z

  ASSERT_EQ(practice::ReadLine(BarWith("4", "-1", "-2147478"), event), LineKind::kEvent);
  EXPECT_EQ(event.Whole(format::kLength), 4);
  EXPECT_EQ(event.Whole(format::kColumn), -1);
  EXPECT_EQ(event.Whole(format::kSpeed), -2147478);
  EXPECT_EQ(event.child, "");
  EXPECT_EQ(event.session, "");
  ASSERT_EQ(practice::ReadLine(Line(R"("e":"leave","x":"ShowExplanationPages","ms":2678400000)"),
                               event),
            LineKind::kEvent);
  EXPECT_EQ(event.Whole(format::kMs), format::kMaxMs);
  EXPECT_EQ(event.Name(format::kExercise), format::kExplanationPages);
  ASSERT_EQ(practice::ReadLine(R"({"t":"2026-12-21T10:00:05.250-03:30","e":"session_start"})", event),
            LineKind::kEvent);
  EXPECT_EQ(event.unixMs, 1'797'859'805'250);  // 13:30:05.250Z
  EXPECT_EQ(event.Day(), "2026-12-21");
  // Escapes of every hexadecimal digit, characters of each UTF-8 length at its ends.
  ASSERT_EQ(practice::ReadLine(Bar(R"("y":"\u00A9\u00Fa\u00af\u00F0\u0041\u007e\u0080\u07ff\u0800\u3042\ue000\uffff\ud800\udc00\udbff\udfff\/")"),
                               event),
            LineKind::kEvent);
  ASSERT_NE(event.Find("y"), nullptr);
  EXPECT_EQ(event.Find("y")->text,
            "\xc2\xa9\xc3\xba\xc2\xaf\xc3\xb0" "A~\xc2\x80\xdf\xbf\xe0\xa0\x80\xe3\x81\x82\xee\x80\x80\xef\xbf\xbf"
            "\xf0\x90\x80\x80\xf4\x8f\xbf\xbf/");
}

// A line with more fields than any event has (a later version's) is read as long as no name
// comes twice.
TEST(PracticeRead, ManyFieldsEachOnce) {
  std::string fields = kBar;
  for (int i = 0; i < 40; ++i) fields += ",\"f" + std::to_string(i) + "\":" + std::to_string(i);
  practice::Event event;
  EXPECT_EQ(practice::ReadLine(Line(fields), event), LineKind::kEvent);
  EXPECT_EQ(event.fields.size(), 44u);
  for (const char* twice : {",\"f0\":1", ",\"f39\":1", ",\"speed\":5", ",\"len\":2"}) {
    EXPECT_EQ(practice::ReadLine(Line(fields + twice), event), LineKind::kUnreadable) << twice;
  }
}

TEST(PracticeRead, DaysAndWallTimesOfTheCalendar) {
  struct Day {
    const char* text;
    int64_t number;
  } days[] = {{"1970-01-01", 0},       {"1969-12-31", -1},      {"2000-02-29", 11016},
              {"2000-03-01", 11017},   {"2027-01-02", 20820},   {"2100-02-28", 47540},
              {"2100-03-01", 47541},   {"2400-02-29", 157113},  {"1600-03-01", -135080},
              {"0001-01-01", -719162}, {"9999-12-31", 2932896}};
  for (const Day& day : days) {
    EXPECT_EQ(practice::DayNumber(day.text), day.number) << day.text;
    EXPECT_EQ(practice::DayText(day.number), day.text) << day.number;
  }
  // Every day of three centuries reads back as itself, each the day after the one before.
  for (int64_t n = practice::DayNumber("1899-12-31"); n <= practice::DayNumber("2200-01-01"); ++n) {
    const std::string text = practice::DayText(n);
    ASSERT_EQ(practice::DayNumber(text), n) << text;
    ASSERT_LT(practice::DayText(n - 1), text) << n;
  }
  for (const char* none : {"2027-02-29", "2100-02-29", "2028-02-30", "2027-13-01", "2027-00-10",
                           "2027-01-00", "2027-1-02", "2027/01/02", "2027-01-0:", "2027-0:-01",
                           "202:-01-01", ""}) {
    EXPECT_EQ(practice::DayNumber(none), 0) << none;
  }
  // Each month's last day, and the day after it that is none.
  constexpr int kLastDay[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  for (int month = 1; month <= 12; ++month) {
    char last[32], after[32];
    std::snprintf(last, sizeof last, "2027-%02d-%02d", month, kLastDay[month - 1]);
    std::snprintf(after, sizeof after, "2027-%02d-%02d", month, kLastDay[month - 1] + 1);
    EXPECT_NE(practice::DayNumber(last), 0) << last;
    EXPECT_EQ(practice::DayNumber(after), 0) << after;
  }
  EXPECT_NE(practice::DayNumber("2028-02-29"), 0);

  struct Time {
    const char* t;
    bool wall;
    int64_t unixMs;
  } times[] = {
      {"1970-01-01T00:00:00.000+00:00", true, 0},
      {"1970-01-01T23:59:60.999+00:00", true, 86'400'999},  // a leap second
      {"1970-01-02T00:00:00.000+18:59", true, 86'400'000 - (18 * 60 + 59) * 60'000},
      {"1970-01-01T00:00:00.000-18:59", true, (18 * 60 + 59) * 60'000},
      {"1970-01-01T00:00:00.001-00:30", true, 1'800'001},
      {"1970-01-01T23:59:61.000+00:00", false, 0},
      {"1970-01-01T23:60:00.000+00:00", false, 0},
      {"1970-01-01T24:00:00.000+00:00", false, 0},
      {"1970-01-01T00:00:00.000+19:00", false, 0},
      {"1970-01-01T00:00:00.000+05:60", false, 0},
      {"1970-01-01T00:00:00.000 05:00", false, 0},
      {"1970-01-01T00:00:00.000+05-00", false, 0},
      {"1970-01-01T00:00:00,000+05:00", false, 0},
      {"1970-01-01T00-00:00.000+05:00", false, 0},
      {"1970-01-01T00:00-00.000+05:00", false, 0},
      {"1970-01-01 00:00:00.000+05:00", false, 0},
      {"1970-01-01T00:00:00.000+05:00 ", false, 0},
      {"1970-01-01T00:00:00.000Z", false, 0},
      {"1970-01-01T00:00:0:.000+00:00", false, 0},
      {"1970-01-01T00:0::00.000+00:00", false, 0},
      {"1970-01-01T0::00:00.000+00:00", false, 0},
      {"1970-01-01T00:00:00.00:+00:00", false, 0},
      {"1970-01-01T00:00:00.000+0::00", false, 0},
      {"1970-01-01T00:00:00.000+00:0:", false, 0},
      {"1970-02-30T00:00:00.000+00:00", false, 0},
  };
  for (const Time& time : times) {
    int64_t unixMs = -7;
    EXPECT_EQ(practice::ParseWallTime(time.t, unixMs), time.wall) << time.t;
    if (time.wall) {
      EXPECT_EQ(unixMs, time.unixMs) << time.t;
    }
  }
}

// What a reader gives: each event's line, and its counts.
struct Read {
  std::vector<std::string> lines;
  practice::ReadCounts counts;
};

Read ReadInPieces(const std::string& bytes, size_t piece) {
  Read read;
  practice::RecordReader reader(
      [&read](const practice::Event&, std::string_view line) { read.lines.emplace_back(line); });
  for (size_t at = 0; at < bytes.size(); at += piece) reader.Feed(std::string_view(bytes).substr(at, piece));
  reader.Finish();
  read.counts = reader.Counts();
  return read;
}

TEST(PracticeRead, PiecesOfAnySizeReadAsTheWholeDoes) {
  const std::string start = Line(R"("e":"session_start","session":"ab")");
  const std::string bar = Line(kBar);
  // LF and CR LF line ends, a blank line, a cut line, one out of range, one unreadable, the
  // last without its line end.
  const std::string record = start + "\r\n" + bar + "\n\n \r\n" + bar.substr(0, 30) + "\n" +
                             Leave("1e300") + "\r\n" + Leave("1e") + "\n" + bar + "\r\n" + bar;
  const Read whole = ReadInPieces(record, record.size());
  EXPECT_EQ(whole.lines, (std::vector<std::string>{start, bar, bar, bar}));
  EXPECT_EQ(whole.counts.events, 4);
  EXPECT_EQ(whole.counts.unreadable, 2);
  EXPECT_EQ(whole.counts.outOfRange, 1);
  EXPECT_EQ(whole.counts.SetAside(), 3);
  for (size_t piece = 1; piece < record.size(); ++piece) {
    const Read read = ReadInPieces(record, piece);
    EXPECT_EQ(read.lines, whole.lines) << piece;
    EXPECT_EQ(read.counts.events, whole.counts.events) << piece;
    EXPECT_EQ(read.counts.unreadable, whole.counts.unreadable) << piece;
    EXPECT_EQ(read.counts.outOfRange, whole.counts.outOfRange) << piece;
  }
  const practice::Record held = practice::ReadEvents(record);
  EXPECT_EQ(held.events.size(), 4u);
  EXPECT_EQ(held.skipped, 3);
  // A cut last line is counted too.
  EXPECT_EQ(practice::ReadEvents(start + "\n" + bar.substr(0, 12)).skipped, 1);
}

TEST(PracticeRead, ALineLongerThanTheLimitIsUnreadableAndTheNextIsRead) {
  // A bar padded with a field of a later version to exactly `bytes` bytes.
  const auto padded = [](size_t bytes) {
    std::string line = Bar(R"("pad":"")");
    line.insert(line.size() - 2, bytes - line.size(), 'p');
    return line;
  };
  const std::string longest = padded(practice::kMaxLineBytes);
  const std::string over = padded(practice::kMaxLineBytes + 1);
  const std::string bar = Line(kBar);
  for (size_t piece : {size_t{1000}, size_t{4096}, practice::kMaxLineBytes, size_t{1} << 20}) {
    Read read = ReadInPieces(longest + "\n" + over + "\n" + bar + "\n" + over, piece);
    EXPECT_EQ(read.lines, (std::vector<std::string>{longest, bar})) << piece;
    EXPECT_EQ(read.counts.unreadable, 2) << piece;
    EXPECT_EQ(read.counts.outOfRange, 0) << piece;
  }
}

// After Finish the reader takes another record from its start, also after an overlong line.
TEST(PracticeRead, AfterTheEndAnotherRecord) {
  Read read;
  practice::RecordReader reader(
      [&read](const practice::Event&, std::string_view line) { read.lines.emplace_back(line); });
  const std::string bar = Line(kBar);
  reader.Feed(std::string(practice::kMaxLineBytes + 1, ' '));
  reader.Finish();
  reader.Feed(bar.substr(0, 20));
  reader.Finish();
  reader.Feed(bar + "\n");
  reader.Finish();
  EXPECT_EQ(read.lines, std::vector<std::string>{bar});
  EXPECT_EQ(reader.Counts().unreadable, 2);
  EXPECT_EQ(reader.Counts().events, 1);
}

TEST(PracticeRead, ChildNamesAreUtf8WithoutControlsOrOuterBlanks) {
  // Each length of UTF-8 at the ends of its ranges.
  for (const char* name : {"Mia", "M", "Ana Sofia", "\xc3\xa9mile", "\xe3\x81\xbf\xe3\x81\x8a",
                           "\xf0\x9f\x98\x80", "a\xc2\xa0" "b", "\xc2\xbf", "\xdf\xbf",
                           "\xe0\xa0\x80", "\xe0\xa4\xb9", "\xed\x9f\xbf", "\xee\x80\x80",
                           "\xef\xbf\xbf", "\xf0\x90\x80\x80", "\xf3\xbf\xbf\xbf",
                           "\xf4\x8f\xbf\xbf"}) {
    EXPECT_TRUE(practice::ValidChildName(name)) << name;
  }
  for (const char* name : {"", " Mia", "Mia ", "Mi\na", "Mi\x7f" "a", "Mi\xc2\x85", "\xc3",
                           "\xc0\x80", "\xc1\xbf", "\xc2\xc0", "\xe0\x9f\xbf", "\xed\xa0\x80",
                           "\xf0\x8f\xbf\xbf", "\xf4\x90\x80\x80", "\xf5\x80\x80\x80",
                           "\xe3\x81\xe3", "\xf0\x9f\x98", "\xbf"}) {
    EXPECT_FALSE(practice::ValidChildName(name)) << name;
  }
  EXPECT_TRUE(practice::ValidChildName(std::string(format::kMaxChildBytes, 'a')));
  EXPECT_FALSE(practice::ValidChildName(std::string(format::kMaxChildBytes + 1, 'a')));
}

// --- The CSV.

// A CSV's rows, each its cells, read as a spreadsheet reads them (quotes, doubled quotes,
// CR LF row ends; a line end inside quotes belongs to the cell).
std::vector<std::vector<std::string>> Cells(const std::string& csv) {
  std::vector<std::vector<std::string>> rows;
  std::vector<std::string> row(1);
  bool quoted = false;
  for (size_t i = 0; i < csv.size(); ++i) {
    const char c = csv[i];
    if (quoted) {
      if (c == '"' && i + 1 < csv.size() && csv[i + 1] == '"') {
        row.back() += '"';
        ++i;
      } else if (c == '"') {
        quoted = false;
      } else {
        row.back() += c;
      }
    } else if (c == '"') {
      quoted = true;
    } else if (c == ',') {
      row.emplace_back();
    } else if (c == '\r' && i + 1 < csv.size() && csv[i + 1] == '\n') {
      rows.push_back(row);
      row.assign(1, "");
      ++i;
    } else {
      row.back() += c;
    }
  }
  EXPECT_FALSE(quoted) << csv;
  EXPECT_EQ(row, std::vector<std::string>(1)) << "the last row without its line end";
  return rows;
}

constexpr char kHeader[] =
    "t,e,x,drill,shown,a,b,key,right,hint,ms,len,col,hit,speed,result,child,session,date,time,"
    "minutes,exercise,ahead";

// Two children on one device, and a line from before sessions and children.
constexpr char kTwoChildren[] =
    R"({"t":"2026-12-21T10:00:00.000+09:00","e":"session_start","session":"5e1","child":"Mia"}
{"t":"2026-12-21T10:00:01.500+09:00","e":"enter","session":"5e1","child":"Mia","x":"RunSubtractionDrill"}
{"t":"2026-12-21T10:00:05.000+09:00","e":"drill_question","session":"5e1","child":"Mia","drill":"UpTo9","a":7,"b":1,"ms":2000,"ahead":false}
{"t":"2026-12-21T10:00:38.500+09:00","e":"leave","session":"5e1","child":"Mia","x":"RunSubtractionDrill","ms":37000}
{"t":"2026-12-21T16:30:00.000+09:00","e":"complement_answer","session":"77","child":"Leo","shown":2,"key":"3","right":true,"ms":1500,"hint":true}
{"t":"2026-12-21T16:31:00.000+09:00","e":"bar","session":"77","child":"Leo","len":2,"col":-1,"hit":false,"speed":-3}
{"t":"2026-12-21T16:32:00.000+09:00","e":"race_answer","session":"77","child":"Leo","a":4,"b":2,"key":"=","right":false,"ms":1000,"ahead":true}
{"t":"2026-12-21T16:33:00.000+09:00","e":"session_end","session":"77","child":"Leo","ms":180000}
{"t":"2026-11-02T09:00:05.000+01:00","e":"complement_shown","shown":1,"ms":1990}
)";

// The fields added since come last: empty on a line from before them (the complement's here).
TEST(PracticeExport, TheColumnsOfOldComeFirstThenTheChildTheSessionTheDateAndTheExercise) {
  EXPECT_EQ(practice::CsvWriter::Header(), std::string(kHeader) + "\r\n");
  const std::string csv = practice::RecordCsv(kTwoChildren, practice::kEnglish);
  const auto rows = Cells(csv);
  ASSERT_EQ(rows.size(), 10u) << csv;
  const std::vector<std::string> want[] = {
      {"2026-12-21T10:00:00.000+09:00", "session_start", "", "", "", "", "", "", "", "", "", "",
       "", "", "", "", "Mia", "5e1", "2026-12-21", "10:00:00", "", "", ""},
      {"2026-12-21T10:00:05.000+09:00", "drill_question", "", "UpTo9", "", "7", "1", "", "", "",
       "2000", "", "", "", "", "", "Mia", "5e1", "2026-12-21", "10:00:05", "",
       "Take away to 9", "false"},
      {"2026-12-21T10:00:38.500+09:00", "leave", "RunSubtractionDrill", "", "", "", "", "", "",
       "", "37000", "", "", "", "", "", "Mia", "5e1", "2026-12-21", "10:00:38", "0.62",
       "Subtraction drill", ""},
      {"2026-12-21T16:30:00.000+09:00", "complement_answer", "", "", "2", "", "", "3", "true",
       "true", "1500", "", "", "", "", "", "Leo", "77", "2026-12-21", "16:30:00", "",
       "Friends of 5 (123)", ""},
      // A plain negative number stays a number.
      {"2026-12-21T16:31:00.000+09:00", "bar", "", "", "", "", "", "", "", "", "", "2", "-1",
       "false", "-3", "", "Leo", "77", "2026-12-21", "16:31:00", "", "Find a friend", ""},
      // A key that a spreadsheet would take for a formula is led by an apostrophe.
      {"2026-12-21T16:32:00.000+09:00", "race_answer", "", "", "", "4", "2", "'=", "false", "",
       "1000", "", "", "", "", "", "Leo", "77", "2026-12-21", "16:32:00", "", "Number race game",
       "true"},
      // A session's end has its length in ms: the minutes are the exercises' alone.
      {"2026-12-21T16:33:00.000+09:00", "session_end", "", "", "", "", "", "", "", "", "180000",
       "", "", "", "", "", "Leo", "77", "2026-12-21", "16:33:00", "", "", ""},
      {"2026-11-02T09:00:05.000+01:00", "complement_shown", "", "", "1", "", "", "", "", "",
       "1990", "", "", "", "", "", "", "", "2026-11-02", "09:00:05", "",
       "Friends of 5 (with tiles)", ""},
  };
  EXPECT_EQ(rows[1], want[0]);
  EXPECT_EQ(rows[3], want[1]);
  EXPECT_EQ(rows[4], want[2]);
  EXPECT_EQ(rows[5], want[3]);
  EXPECT_EQ(rows[6], want[4]);
  EXPECT_EQ(rows[7], want[5]);
  EXPECT_EQ(rows[8], want[6]);
  EXPECT_EQ(rows[9], want[7]);
  EXPECT_EQ(rows[2][2], "RunSubtractionDrill");
  for (const auto& row : rows) EXPECT_EQ(row.size(), rows[0].size());

  // The exercise in the report's language.
  const auto japanese = Cells(practice::RecordCsv(kTwoChildren, practice::kJapanese));
  EXPECT_EQ(japanese[3][21], "９までのひきざん");
  EXPECT_EQ(japanese[5][21], "５のほすう（かずで）");
  EXPECT_EQ(japanese[9][21], "５のほすう（タイルで）");
}

TEST(PracticeExport, OneChildsRowsOnly) {
  struct Case {
    const char* child;
    size_t rows;
  } cases[] = {{"", 9}, {"Mia", 4}, {"Leo", 4}, {"Mi", 0}, {"mia", 0}};
  for (const Case& c : cases) {
    const auto rows = Cells(practice::RecordCsv(kTwoChildren, practice::kEnglish, c.child));
    ASSERT_EQ(rows.size(), c.rows + 1) << c.child;
    for (size_t i = 1; i < rows.size() && *c.child != '\0'; ++i) {
      EXPECT_EQ(rows[i][16], c.child);
    }
    const practice::CsvWriter writer(practice::kEnglish, c.child);
    size_t written = 0;
    for (const practice::Event& event : practice::ReadEvents(kTwoChildren).events) {
      written += writer.Row(event).empty() ? 0 : 1;
    }
    EXPECT_EQ(written, c.rows) << c.child;
  }
}

TEST(PracticeExport, MinutesAreALeavesTimeToTheHundredth) {
  struct Case {
    int64_t ms;
    const char* minutes;
  } cases[] = {{0, "0.00"},        {299, "0.00"},       {300, "0.01"},
               {37000, "0.62"},    {59999, "1.00"},     {300000, "5.00"},
               {605999, "10.10"},  {format::kMaxMs, "44640.00"}};
  for (const Case& c : cases) {
    practice::Event event;
    ASSERT_EQ(practice::ReadLine(Leave(std::to_string(c.ms)), event), LineKind::kEvent);
    const auto rows = Cells(practice::CsvWriter::Header() + practice::CsvWriter(practice::kEnglish).Row(event));
    EXPECT_EQ(rows[1][20], c.minutes) << c.ms;
    EXPECT_EQ(rows[0][20], "minutes");
  }
}

// Every cell that a spreadsheet would run is led by an apostrophe, in every column; a cell
// with a comma, a quote or a line end is quoted, and reads back as it was.
TEST(PracticeExport, NoCellIsAFormula) {
  struct Case {
    std::string line;
    size_t column;
    std::string cell;
  } cases[] = {
      {WithChild(R"("=1+2")"), 16, "'=1+2"},
      {WithChild(R"("+1")"), 16, "'+1"},
      {WithChild(R"("-1")"), 16, "'-1"},
      {WithChild("\"@SUM(A1)\""), 16, "'@SUM(A1)"},
      {WithChild(R"("a,b")"), 16, "a,b"},
      {WithChild(R"("a\"b")"), 16, "a\"b"},
      {WithChild(R"("x=1")"), 16, "x=1"},
      {WithSession(R"("-1")"), 17, "'-1"},
      {WithSession(R"("=cmd|' /C calc'!A0")"), 17, "'=cmd|' /C calc'!A0"},
      {Line(R"("e":"-x")"), 1, "'-x"},
      {Line(R"("e":" =1")"), 1, "' =1"},
      {Line(R"("e":"  @x")"), 1, "'  @x"},
      {Line(R"("e":" x=1")"), 1, " x=1"},
      // The full-width forms, which a spreadsheet in Japanese runs as their ASCII ones.
      {WithChild(R"("＝1+1")"), 16, "'＝1+1"},
      {WithChild(R"("＋1")"), 16, "'＋1"},
      {WithChild(R"("－1")"), 16, "'－1"},
      {WithChild("\"＠SUM(A1)\""), 16, "'＠SUM(A1)"},
      {WithChild(R"("ミア＝1")"), 16, "ミア＝1"},
      {Line(R"("e":"race_answer","a":1,"b":0,"key":"+","right":true,"ms":1)"), 7, "'+"},
      {Line(R"("e":"race_answer","a":1,"b":0,"key":"-","right":true,"ms":1)"), 7, "'-"},
      {Line(R"("e":"race_answer","a":1,"b":0,"key":"@","right":true,"ms":1)"), 7, "'@"},
      {Line(R"("e":"race_answer","a":1,"b":0,"key":",","right":true,"ms":1)"), 7, ","},
      {Line(R"("e":"race_answer","a":1,"b":0,"key":"\"","right":true,"ms":1)"), 7, "\""},
      {Line(R"("e":"race_answer","a":1,"b":0,"key":"'","right":true,"ms":1)"), 7, "'"},
      {BarWith("1", "-1", "-2147478"), 14, "-2147478"},
  };
  const practice::CsvWriter writer(practice::kEnglish);
  for (const Case& c : cases) {
    practice::Event event;
    ASSERT_EQ(practice::ReadLine(c.line, event), LineKind::kEvent) << c.line;
    const auto rows = Cells(practice::CsvWriter::Header() + writer.Row(event));
    ASSERT_EQ(rows.size(), 2u) << c.line;
    ASSERT_EQ(rows[1].size(), rows[0].size()) << c.line;
    EXPECT_EQ(rows[1][c.column], c.cell) << c.line;
  }
  // The time and the date too, and control characters, in events that did not come from the
  // reader.
  struct Unread {
    std::string t, e, cellT, cellE;
  } unread[] = {
      {"=HYPERLINK(\"x\")", "-", "'=HYPERLINK(\"x\")", "'-"},
      {"\t=1", "\r=1", "'\t=1", "'\r=1"},
      {"\n=1", "a\nb", "'\n=1", "a\nb"},
      {"x", "a\r\nb", "x", "a\r\nb"},
  };
  for (const Unread& u : unread) {
    practice::Event event;
    event.t = u.t;
    event.e = u.e;
    const auto rows = Cells(practice::CsvWriter::Header() + writer.Row(event));
    ASSERT_EQ(rows.size(), 2u) << u.e;
    EXPECT_EQ(rows[1][0], u.cellT);
    EXPECT_EQ(rows[1][1], u.cellE);
    EXPECT_EQ(rows[1].size(), rows[0].size());
  }
}

// --- The wall clock.

int64_t g_realMs = 0;
int64_t FakeNow() { return g_realMs; }

// The window's and the page's event times follow the virtual clock from the start, and come
// back to the real time when the two part by more than kDriftMs either way (the computer
// slept and virtual time gave up the lag; the real clock was set back).
TEST(PracticeWallClock, FollowsTheVirtualClockAndRejoinsTheRealOne) {
  constexpr int64_t kSecond = 1000000000;
  constexpr int64_t kDrift = practice::PacedWallClock::kDriftMs;
  constexpr int64_t kStart = 1'800'000'000'000;
  g_realMs = kStart;
  practice::PacedWallClock wall(FakeNow);
  struct Step {
    int64_t realMs, virtualNanos, want;
  } steps[] = {
      {kStart, 0, kStart},
      {kStart + 1'900, 2 * kSecond, kStart + 2'000},                  // within the drift: virtual
      {kStart + 10'000 - kDrift, 10 * kSecond, kStart + 10'000},      // at the drift, behind
      {kStart + 11'000 + kDrift, 11 * kSecond, kStart + 11'000},      // at the drift, ahead
      {kStart + 12'000 + kDrift + 1, 12 * kSecond, kStart + 12'001 + kDrift},  // past it: real
      {kStart + 13'000 + kDrift + 1, 13 * kSecond, kStart + 13'001 + kDrift},  // virtual again
      {kStart + 3'600'000, 14 * kSecond, kStart + 3'600'000},         // an hour asleep
      {kStart + 3'601'000, 15 * kSecond, kStart + 3'601'000},
      // The real clock set back a minute: the events follow it back.
      {kStart + 3'542'000, 16 * kSecond, kStart + 3'542'000},
      {kStart + 3'543'000, 17 * kSecond, kStart + 3'543'000},
      {kStart + 3'544'000 - kDrift - 1, 18 * kSecond, kStart + 3'544'000 - kDrift - 1},
  };
  for (const Step& step : steps) {
    g_realMs = step.realMs;
    EXPECT_EQ(wall.At(step.virtualNanos), step.want) << step.virtualNanos / kSecond;
  }
}

// The local time zone set for the guard's lifetime, as it was afterwards.
class ScopedTimeZone {
 public:
  explicit ScopedTimeZone(const std::string& zone) {
    const char* old = std::getenv("TZ");
    wasSet_ = old != nullptr;
    if (wasSet_) old_ = old;
    setenv("TZ", zone.c_str(), 1);
    tzset();
  }
  ~ScopedTimeZone() {
    if (wasSet_) {
      setenv("TZ", old_.c_str(), 1);
    } else {
      unsetenv("TZ");
    }
    tzset();
  }

 private:
  std::string old_;
  bool wasSet_ = false;
};

// Zones east and west of UTC, whole hours and half hours, summer and winter: the text is the
// local time with its offset, and reads back as the same instant.
TEST(PracticeWallClock, LocalTimeHasItsOffsetEastAndWestOfUtc) {
  for (const char* zone : {"America/New_York", "Asia/Kolkata", "America/St_Johns"}) {
    ASSERT_TRUE(std::filesystem::exists(std::string("/usr/share/zoneinfo/") + zone))
        << zone << ": the time zones are missing (Debian's tzdata; scripts/install-deps.sh --tests)";
  }
  constexpr int64_t kJanuary = 1'799'156'705'250;  // 2027-01-05T13:45:05.250Z
  constexpr int64_t kJuly = 1'814'881'505'250;     // 2027-07-06T13:45:05.250Z
  struct Case {
    const char* zone;
    int64_t unixMs;
    const char* text;
  } cases[] = {
      {"UTC", kJanuary, "2027-01-05T13:45:05.250+00:00"},
      {"America/New_York", kJanuary, "2027-01-05T08:45:05.250-05:00"},
      {"America/New_York", kJuly, "2027-07-06T09:45:05.250-04:00"},
      {"America/New_York", 1'799'211'000'000, "2027-01-05T23:50:00.000-05:00"},  // 04:50Z the 6th
      {"Asia/Kolkata", kJanuary, "2027-01-05T19:15:05.250+05:30"},
      {"Asia/Kolkata", 1'799'175'600'999, "2027-01-06T00:30:00.999+05:30"},
      {"America/St_Johns", kJanuary, "2027-01-05T10:15:05.250-03:30"},
      {"UTC", -1, "1969-12-31T23:59:59.999+00:00"},
      {"UTC", 0, "1970-01-01T00:00:00.000+00:00"},
  };
  for (const Case& c : cases) {
    const ScopedTimeZone zone(c.zone);
    const std::string text = practice::LocalTimeText(c.unixMs);
    EXPECT_EQ(text, c.text) << c.zone;
    int64_t back = 0;
    EXPECT_TRUE(practice::ParseWallTime(text, back)) << text;
    EXPECT_EQ(back, c.unixMs) << text;
    EXPECT_EQ(practice::LocalDay(c.unixMs), practice::DayNumber(c.text)) << text;
  }
}

TEST(PracticeWallClock, TodayAtIsTodaysLocalClockTime) {
  for (const char* zone : {"America/New_York", "Asia/Kolkata", "UTC"}) {
    const ScopedTimeZone scoped(zone);
    const int64_t before = practice::LocalDay(practice::WallNowMs());
    const std::string text = practice::LocalTimeText(practice::TodayAtMs(10 * 3600 + 5));
    const int64_t after = practice::LocalDay(practice::WallNowMs());
    EXPECT_EQ(text.substr(11, 12), "10:00:05.000") << zone;
    const int64_t day = practice::DayNumber(text);
    EXPECT_TRUE(day == before || day == after) << zone << ": " << text;
  }
}

TEST(PracticeWallClock, EachSessionIdIsSixteenHexadecimalDigitsOfItsOwn) {
  std::set<std::string> ids;
  for (int i = 0; i < 1000; ++i) {
    const std::string id = practice::NewSessionId();
    ASSERT_EQ(id.size(), 16u) << id;
    EXPECT_EQ(id.find_first_not_of("0123456789abcdef"), std::string::npos) << id;
    // A letter first: a spreadsheet never reads the id as a number ("1234567890123456",
    // "00000000001e1000"), the CSV's session column stays the id.
    EXPECT_NE(std::string_view("abcdef").find(id[0]), std::string_view::npos) << id;
    ids.insert(id);
  }
  EXPECT_EQ(ids.size(), 1000u);
}

// A line names its time first, then the event, its session and child, then the event's
// fields; and reads back as what was stamped.
TEST(PracticeWallClock, TheStampGoesAfterTheEventsName) {
  const ScopedTimeZone zone("Asia/Kolkata");
  constexpr int64_t kMs = 1'799'156'705'250;
  const std::string t = R"({"t":"2027-01-05T19:15:05.250+05:30",)";
  struct Case {
    practice::RecordStamp stamp;
    std::string json, line;
  } cases[] = {
      {{"0123456789abcdef", ""}, R"({"e":"session_start"})",
       t + R"("e":"session_start","session":"0123456789abcdef"})"},
      {{"0123456789abcdef", "Mia"}, R"({"e":"bar","len":2,"col":-1,"hit":true,"speed":5})",
       t + R"("e":"bar","session":"0123456789abcdef","child":"Mia","len":2,"col":-1,"hit":true,"speed":5})"},
      {{"", ""}, R"({"e":"enter","x":"RunRaceGame"})", t + R"("e":"enter","x":"RunRaceGame"})"},
      {{"5e", "M\"i\\a"}, R"({"e":"enter","x":"RunRaceGame"})",
       t + R"("e":"enter","session":"5e","child":"M\"i\\a","x":"RunRaceGame"})"},
  };
  for (const Case& c : cases) {
    const std::string line = practice::StampedLine(kMs, c.stamp, c.json);
    EXPECT_EQ(line, c.line);
    practice::Event event;
    ASSERT_EQ(practice::ReadLine(line, event), LineKind::kEvent) << line;
    EXPECT_EQ(event.session, c.stamp.session);
    EXPECT_EQ(event.child, c.stamp.child);
    EXPECT_EQ(event.unixMs, kMs);
  }
}

}  // namespace
}  // namespace tile9test
