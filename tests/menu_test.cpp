// The menu shell end to end: the three forms on the screen, their buttons by mouse, access key
// and arrow keys, the exercise switch and the speed form's interval text.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "replay_support.h"
#include "screen_text.h"

namespace {

using tile9test::ColumnOf;
using tile9test::JsonNumber;
using tile9test::JsonStringList;
using tile9test::RunReplay;
using tile9test::Slice;
using tile9test::TextColumns;

// Outlines (cells from 0) of the three forms.
struct Outline {
  int row, col;
};
constexpr Outline kMain = {2, 7};
constexpr Outline kHiki5 = {3, 39};
constexpr Outline kSpS = {3, 8};

// 1-based screen row and column of a control's inner cell.
int Row(Outline f, int r) { return f.row + 2 + r; }
int Col(Outline f, int c) { return f.col + 2 + c; }

// `line` (a script line with its newline) `n` times.
std::string Repeat(const std::string& line, int n) {
  std::string s;
  for (int i = 0; i < n; ++i) s += line;
  return s;
}

struct Placed {
  const char* text;  // as shown, without "&"
  int row, col, height, width;
  bool button;  // a button's caption lies on its middle row inside its box; a label's at its cell
};

void ExpectPlaced(const tile9test::ReplayRun& run, const std::string& shot, Outline form,
                  const std::vector<Placed>& controls) {
  for (const Placed& p : controls) {
    const int row = Row(form, p.row + (p.button ? p.height / 2 : 0));
    const int col = ColumnOf(run.Row(shot, row), p.text);
    if (p.button) {
      EXPECT_GT(col, Col(form, p.col)) << p.text;
      EXPECT_LE(col + TextColumns(p.text) - 1, Col(form, p.col + p.width - 2)) << p.text;
    } else {
      EXPECT_EQ(col, Col(form, p.col)) << p.text;
    }
  }
}

TEST(MainMenu, CaptionsAndLabelsShowAtTheirCells) {
  tile9test::ReplayRun run = RunReplay("wait 1\nshot menu\n");
  ASSERT_EQ(run.exitCode, 0) << run.errors;
  ExpectPlaced(run, "menu", kMain,
               {
                   {"1 ５の　ほすう", 0, 2, 3, 17, true},
                   {"2 ９－２　がた", 3, 2, 3, 18, true},
                   {"3 ９－７　がた", 6, 2, 3, 18, true},
                   {"4 ７－３　がた", 9, 2, 3, 18, true},
                   {"5 ぜんぶの　かた", 12, 2, 3, 20, true},
                   {"6 ９までのひきざん", 15, 2, 3, 22, true},
                   {"7 ともだち　さがし　テトリス", 0, 26, 3, 31, true},
                   {"8 けいさんきょうそうゲーム", 3, 26, 3, 30, true},
                   {"E おわり", 6, 26, 3, 12, true},
                   {"P 説明", 9, 26, 3, 10, true},
                   {"◆途中終了は［ESC］ｷｰ", 16, 30, 1, 29, false},
                   {"選び方", 7, 41, 1, 8, false},
                   {"①ﾏｳｽ･ｸﾘｯｸ", 9, 43, 1, 10, false},
                   {"②［GRPH］＋数字ｷｰ", 10, 43, 1, 18, false},
                   {"③↓↑ｷｰ→ﾘﾀｰﾝ･ｷｰ", 11, 43, 1, 22, false},
                   {"S 設定・変更", 12, 26, 3, 16, true},
               });
  // The caption in the top row of the outline: two blanks, the title, one blank, the version.
  const std::string title = run.Row("menu", kMain.row + 1);
  const int at = ColumnOf(title, "  タイルで　ひきざん Ver1.0");
  EXPECT_GT(at, kMain.col + 1) << title;
  EXPECT_LT(at, kMain.col + 64) << title;
  EXPECT_EQ(run.Text("menu").find('&'), std::string::npos);
}

TEST(SubForms, CaptionsAndLabelsShowAtTheirCells) {
  tile9test::ReplayRun run =
      RunReplay("wait 1\ngrph 1\nwait 1\nshot hiki5\ngrph 3\ngrph S\nwait 1\nshot sps\n");
  ASSERT_EQ(run.exitCode, 0) << run.errors;
  ExpectPlaced(run, "hiki5", kHiki5,
               {
                   {"1)タイルを　つかって", 1, 4, 3, 23, true},
                   {"2)数", 4, 4, 3, 8, true},
                   {"3)もどる", 7, 4, 3, 11, true},
               });
  EXPECT_NE(run.Row("hiki5", kHiki5.row + 1).find("５の　ほすう"), std::string::npos);
  ExpectPlaced(run, "sps", kSpS,
               {
                   {"1)ｽﾋﾟｰﾄﾞダウン（問題と問題の間をあける）", 3, 4, 3, 43, true},
                   {"2)ｽﾋﾟｰﾄﾞアップ（問題と問題の間隔を縮める）", 6, 4, 3, 46, true},
                   {"3)戻る", 10, 4, 3, 10, true},
                   {"選択　　　・ﾏｳｽ　・[GRPH＋数字ｷｰ　・矢印ｷｰ", 1, 3, 1, 46, false},
                   {"・タイルｽﾋﾟｰﾄﾞの調整はできません", 14, 16, 1, 33, false},
                   {"途中でのｽﾋﾟｰﾄﾞ変更は", 16, 7, 1, 23, false},
                   {"f・1ｷｰ　ﾀﾞｳﾝ、f・6ｷｰ　ｱｯﾌﾟ", 17, 15, 1, 35, false},
               });
  EXPECT_NE(run.Row("sps", kSpS.row + 1).find("出題ｽﾋﾟｰﾄﾞ変更・設定"), std::string::npos);
}

TEST(MainMenu, TheEndButtonEndsTheProgramAtOnce) {
  // Com END's caption line, by mouse; and its access key in either case.
  const std::string click =
      "click " + std::to_string(Row(kMain, 7)) + " " + std::to_string(Col(kMain, 30));
  for (const std::string& press : {std::string("grph E"), std::string("grph e"), click}) {
    tile9test::ReplayRun run = RunReplay("wait 1\n" + press + "\nwait 1\nstate after\n");
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    EXPECT_EQ(run.EventTimes("end").size(), 1u) << press;
    EXPECT_FALSE(std::filesystem::exists(run.dir / "after.json")) << press;
  }
}

TEST(MainMenu, StartsWithOnlyTheMainFormAndTheFirstButtonFocused) {
  tile9test::ReplayRun run = RunReplay("state start\n");
  ASSERT_EQ(run.exitCode, 0) << run.errors;
  const std::string start = run.State("start");
  EXPECT_EQ(JsonStringList(start, "forms"), std::vector<std::string>{"T_sum_1"});
  EXPECT_EQ(tile9test::JsonString(start, "focus"), "Com5HOSUU");
  EXPECT_EQ(JsonNumber(start, "SpeedOffset"), 0);
  EXPECT_EQ(JsonNumber(start, "FallDelay"), 0);
}

TEST(MainMenu, ArrowKeysMoveTheFocusOverTheButtonsAndReturnPressesIt) {
  struct Case {
    std::string keys;
    const char* focus;
  } cases[] = {
      {"key Down\n", "Com9_2G"},
      {Repeat("key Down\n", 6), "ComTOMO"},
      {Repeat("key Down\n", 10), "ComSH"},  // after ComSETSUMEI the labels are passed over
      {Repeat("key Down\n", 11), "Com5HOSUU"},
      {"key Up\n", "ComSH"},
      {"key Up\nkey Left\n", "ComSETSUMEI"},
      {"key Tab\nkey Right\n", "Com9_7G"},
  };
  for (const Case& c : cases) {
    tile9test::ReplayRun run = RunReplay("wait 1\n" + c.keys + "wait 1\nstate s\n");
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    EXPECT_EQ(tile9test::JsonString(run.State("s"), "focus"), c.focus) << c.keys;
  }

  struct Press {
    std::string keys;
    std::vector<std::string> forms;
  } presses[] = {
      {"key Return\n", {"T_sum_1", "Hiki5"}},
      {"key Up\nkey Return\n", {"T_sum_1", "Sp_s"}},
  };
  for (const Press& p : presses) {
    tile9test::ReplayRun run = RunReplay("wait 1\n" + p.keys + "wait 1\nstate s\n");
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    EXPECT_EQ(JsonStringList(run.State("s"), "forms"), p.forms) << p.keys;
  }

  tile9test::ReplayRun end =
      RunReplay("wait 1\n" + Repeat("key Down\n", 8) + "key Return\nwait 1\nstate after\n");
  EXPECT_EQ(end.EventTimes("end").size(), 1u);
  EXPECT_FALSE(std::filesystem::exists(end.dir / "after.json"));
}

TEST(MainMenu, ClickingALabelDoesNothing) {
  const std::string labels[] = {
      std::to_string(Row(kMain, 7)) + " " + std::to_string(Col(kMain, 42)),   // 選び方
      std::to_string(Row(kMain, 9)) + " " + std::to_string(Col(kMain, 44)),   // ①
      std::to_string(Row(kMain, 16)) + " " + std::to_string(Col(kMain, 31)),  // ◆
  };
  for (const std::string& at : labels) {
    tile9test::ReplayRun run = RunReplay("wait 1\nshot before\nstate before\nclick " + at +
                                         "\nwait 1\nshot after\nstate after\n");
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    EXPECT_EQ(run.Text("after"), run.Text("before")) << at;
    const std::string before = run.State("before"), after = run.State("after");
    EXPECT_EQ(JsonStringList(after, "forms"), JsonStringList(before, "forms")) << at;
    EXPECT_EQ(tile9test::JsonString(after, "focus"), "Com5HOSUU") << at;
    EXPECT_EQ(JsonNumber(after, "mode"), 82);
    EXPECT_TRUE(run.EventTimes("mode").empty()) << run.Log();
  }
}

TEST(ComplementMenu, GrphDigitPressesTheButtonOfTheFormOnTop) {
  // GRPH+1 opens Hiki5; with Hiki5 on top GRPH+1 starts its exercise, not the main form's
  // button again: the screen leaves the forms (mode 1) and comes back (mode 82).
  tile9test::ReplayRun run =
      RunReplay("wait 1\ngrph 1\nwait 1\ngrph 1\nwait 2\nkey Esc\nwait 3\nstate after\n");
  ASSERT_EQ(run.exitCode, 0) << run.errors;
  const std::vector<double> mode1 = run.EventTimes("mode 1");
  ASSERT_EQ(mode1.size(), 1u) << run.Log();
  EXPECT_GE(mode1[0], 2.0);
  EXPECT_EQ(run.EventTimes("mode 82").size(), 1u) << run.Log();
  const std::string after = run.State("after");
  EXPECT_EQ(JsonStringList(after, "forms"), (std::vector<std::string>{"T_sum_1", "Hiki5"}));
  EXPECT_EQ(tile9test::JsonString(after, "focus"), "Com5H_T");
  EXPECT_TRUE(tile9test::JsonIsNull(after, "exercise"));
}

TEST(ExerciseSwitch, ADrillStartedWhileHiki5IsOpenComesBackWithBothForms) {
  // Hiki5 opens over the main form; a click on a label below it brings the main form up, Down
  // moves to 2 ９－２ and Return starts the drill.
  const std::string label = std::to_string(Row(kMain, 16)) + " " + std::to_string(Col(kMain, 31));
  tile9test::ReplayRun run = RunReplay("wait 1\ngrph 1\nwait 1\nclick " + label +
                                       "\nkey Down\nwait 1\nshot before\nkey Return\nwait 3\n"
                                       "state during\nkey Esc\nwait 3\nstate after\nshot after\n");
  ASSERT_EQ(run.exitCode, 0) << run.errors;
  const std::string during = run.State("during"), after = run.State("after");
  EXPECT_EQ(tile9test::JsonString(during, "exercise"), "RunSubtractionDrill");
  EXPECT_TRUE(JsonStringList(during, "forms").empty());
  EXPECT_NE(JsonNumber(during, "mode"), 82);
  EXPECT_EQ(JsonStringList(after, "forms"), (std::vector<std::string>{"Hiki5", "T_sum_1"}));
  EXPECT_EQ(tile9test::JsonString(after, "focus"), "Com9_2G");
  EXPECT_TRUE(tile9test::JsonIsNull(after, "exercise"));
  EXPECT_EQ(JsonNumber(after, "mode"), 82);
  EXPECT_EQ(run.Text("after"), run.Text("before"));
}

// Clicks made on a button faster than the menu takes them must not start the drill again
// after it has been left: they were aimed at forms that went away.
TEST(ExerciseSwitch, ClicksLeftOverFromTheMenuDoNotRestartTheDrillAfterEsc) {
  const std::string button =
      "click " + std::to_string(Row(kMain, 4)) + " " + std::to_string(Col(kMain, 6)) + "\n";
  tile9test::ReplayRun run =
      RunReplay("wait 1\n" + Repeat(button, 10) + "wait 3\nstate during\nkey Esc\nwait 3\n"
                "state after\nwait 30\nstate later\n");
  ASSERT_EQ(run.exitCode, 0) << run.errors;
  EXPECT_EQ(tile9test::JsonString(run.State("during"), "exercise"), "RunSubtractionDrill");
  EXPECT_TRUE(tile9test::JsonIsNull(run.State("after"), "exercise"));
  EXPECT_TRUE(tile9test::JsonIsNull(run.State("later"), "exercise"));
  EXPECT_EQ(run.EventTimes("mode 2").size(), 1u) << run.Log();
}

TEST(SpeedForm, Text1ShowsTheIntervalAfterEachPress) {
  const std::string down = "grph 1\n", up = "grph 2\n";
  // Back to the menu, the 9-2 drill with f·1 twice, ESC, and the speed form again.
  const std::string kDrillWithTwoF1 =
      "grph 3\ngrph 2\nwait 2\nkey F1\nkey F1\nwait 1\nkey Esc\nwait 1\ngrph S\n";
  struct Case {
    std::string name;
    std::string presses;
    const char* text;
    int speedOffset;
  } cases[] = {
      {"none", "", "初期値は５秒", 0},
      {"one down", down, " 6秒間隔", 1},
      {"five up", Repeat(up, 5), " 0秒間隔", -5},
      {"six up", Repeat(up, 6), " 0秒間隔", -5},
      {"six up then down", Repeat(up, 6) + down, " 1秒間隔", -4},
      // Hidden and shown again, the form keeps its text.
      {"down, back, open again", down + "grph 3\ngrph S\n", " 6秒間隔", 1},
      // Typed text changes nothing else and the next press overwrites it.
      {"typed", down + "key Tab\nkey Tab\nkey Tab\ntype 12\n", " 6秒間隔12", 1},
      {"typed then down", down + "key Tab\nkey Tab\nkey Tab\ntype 12\ngrph 1\n", " 7秒間隔", 2},
      // f·1 twice in a drill: the form keeps its text until a press, which starts from there.
      {"speed keys in a drill", down + kDrillWithTwoF1, " 6秒間隔", 3},
      {"speed keys in a drill, then down", down + kDrillWithTwoF1 + down, " 9秒間隔", 4},
  };
  const int row = Row(kSpS, 10);
  for (const Case& c : cases) {
    tile9test::ReplayRun run =
        RunReplay("wait 1\ngrph S\nwait 1\n" + c.presses + "wait 1\nshot s\nstate s\n");
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    // Inside Text1's box, less its rim: columns 24-36 of the inner area.
    EXPECT_EQ(Slice(run.Row("s", row), Col(kSpS, 24), Col(kSpS, 36)), c.text) << c.name;
    EXPECT_EQ(JsonNumber(run.State("s"), "SpeedOffset"), c.speedOffset) << c.name;
  }
}

}  // namespace
