// The explanation pages end to end through the headless harness: every page's rows in their
// colours, the fixed texts at their columns, one key of any kind per page back to the menu, and
// keys typed during the pauses of page 6's worked example each passing one page.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "explain/explanation_pages.h"
#include "platform/frame.h"
#include "platform/machine.h"
#include "platform/text.h"
#include "replay_support.h"
#include "screen_text.h"

namespace {

using tile9::ExplanationPages;
using tile9::TeachingMethodName;
using tile9test::JsonIsNull;
using tile9test::JsonNumber;
using tile9test::JsonString;
using tile9test::JsonStringList;
using tile9test::HasAt;
using tile9test::ReplayRun;
using tile9test::RunReplay;

constexpr int kPages = 11;
constexpr double kStep = 1.0 / pc98::Machine::kStepsPerSecond;
const std::string kPrompt = "任意キーを押すと先へ進みます。";

// What each row of a page shows as printed, rows 1 to 25: '.' nothing, 'r' red (2), 'w' white
// (7), 'y' the yellow (6) prompt, '?' white or nothing (the pages whose lines are free prose).
const char* const kRowColours[kPages] = {
    ".r.w.w.w.....y...........",  // 1 contents
    "r.w.w.w.w.w.w.w.w.w.w...y",  // 2 the pace of the questions
    ".w.w.w.w.w.w...y.........",  // 3 the falling speed
    ".r..w.w.w.w.w.....y......",  // 4 the teaching method
    "r..w.w.w.w.w.ww.w...y....",  // 5 its ideas
    "r..w.w.w.ww.wwwy.wwwww...",  // 6 its principle and the worked example
    "r.w.w....y...............",  // 7 tiles
    "w..r..w.w.w.w.w.w..y.....",  // 8 why up to 9
    "w..r..w.w.w.w.w.w.w.w..y.",  // 9 why the can of five
    "........w??????????y.....",  // 10 further reading
    "..w????????y.............",  // 11 the makers' note
};

// The rows as seen: the prompt's line feed on row 25 of page 2 scrolls the page up one row.
std::string SeenRowColours(int page) {
  std::string rows = kRowColours[page - 1];
  if (page == 2) rows = rows.substr(1) + ".";
  return rows;
}
int SeenRow(int page, int row) { return page == 2 ? row - 1 : row; }

struct Quoted {
  int page;
  int row;  // as printed
  int col;
  std::string text;
};

// The fixed texts of the pages.
const std::vector<Quoted> kQuoted = {
    {1, 2, 1, "目次"},
    {1, 4, 1, "１ 使い方の説明"},
    {1, 6, 1, std::string("２ ") + TeachingMethodName},
    {1, 8, 1, "３ 教材について"},
    {2, 3, 1, "児童の学習実態に応じて出題スピードを変えられるように"},
    {2, 5, 1, "スピード調整機能を付けました"},
    {2, 7, 1, "以下の方法で調整してください。"},
    {2, 9, 1, "１）メニュー場面"},
    {2, 11, 1, "  「S 設定・変更」で選択"},
    {2, 13, 1, "２）メニュー場面以外の任意の場面"},
    {2, 15, 1, "　　スピードダウン　　ｆ・１　ｷｰ"},
    {2, 17, 1, "　　スピードアップ　　ｆ・６　ｷｰ"},
    {2, 19, 1, "初期値は５秒間です。"},
    {2, 21, 1, "処理スピードはＮＥＣの９８ノートＮＳ/Ｒに合わせてあります。"},
    {3, 2, 1, "ともだち　さがし　テトリスでは"},
    {3, 4, 1, "タイルの落下スピード調整が可能です。"},
    {3, 6, 1, "以下の方法で調整してください。"},
    {3, 8, 1, "　　スピードダウン（大幅）　　f・4　ｷｰ"},
    {3, 10, 1, "　　スピードダウン（小幅）　　f・5　ｷｰ"},
    {3, 12, 1, "　　スピードアップ　　　　　　f・10　ｷｰ"},
    {4, 2, 1, std::string("２ 「") + TeachingMethodName + "」ついて"},
    {5, 1, 1, std::string(TeachingMethodName) + "の考え方・特徴"},
    {6, 1, 1, std::string(TeachingMethodName) + "の原理"},
    {6, 13, 5, "2 3 4"},
    {6, 14, 1, "+   1 2 5"},
    {6, 15, 1, "-----------"},
    {6, 15, 15, "（複合過程）"},
    {6, 18, 13, "左の計算は"},
    {6, 18, 29, "2      3      4"},
    {6, 19, 27, "+ 1    + 2    + 5"},
    {6, 20, 28, "---   ---    ----"},
    {6, 21, 45, "に分解されます"},
    {6, 22, 44, "（素過程）"},
    {7, 1, 1, "タイルの有効性"},
    {8, 1, 1, "教材について １"},
    {8, 4, 1, "なぜ、１０まででなく９までか。"},
    {9, 1, 1, "教材について　２"},
    {9, 4, 1, "なぜ、５のかんづめタイルを扱うのか。"},
};

// Texts that stand somewhere on a page, within a longer line.
const std::vector<std::pair<int, std::string>> kQuotedWithin = {
    {6, "（特殊型・退化型）"}, {8, "１０３"}, {9, "くっつき１"}, {9, "くっつき２"},
    {10, "タイルを使った計算の教え方"}, {10, "計算を型に分けて教える方法"},
};

// The screen colours of the lit (not black) pixels in columns first..last of a text row.
std::set<int> LitColours(const std::vector<uint8_t>& screen, int row, int first = 1, int last = 80) {
  std::set<int> colours;
  for (int y = 16 * (row - 1); y < 16 * row; ++y) {
    for (int x = 8 * (first - 1); x < 8 * last; ++x) {
      const uint8_t c = screen[y * pc98::kFrameWidth + x];
      if (c != 0) colours.insert(c);
    }
  }
  return colours;
}

// Checks a page's shot row by row against its colours, then every line of the page's data at
// its row and column.
void ExpectPage(const ReplayRun& run, const std::string& shot, int page) {
  SCOPED_TRACE("page " + std::to_string(page));
  const std::vector<uint8_t> screen = run.Screen(shot);
  const std::string rows = SeenRowColours(page);
  ASSERT_EQ(rows.size(), 25u);
  for (int row = 1; row <= 25; ++row) {
    const std::set<int> colours = LitColours(screen, row);
    const bool blank = run.Row(shot, row).find_first_not_of(' ') == std::string::npos;
    switch (rows[row - 1]) {
      case '.': EXPECT_TRUE(blank && colours.empty()) << "row " << row << " should be blank"; break;
      case 'r': EXPECT_EQ(colours, std::set<int>{2}) << "row " << row; break;
      case 'w': EXPECT_EQ(colours, std::set<int>{7}) << "row " << row; break;
      case 'y': EXPECT_EQ(colours, std::set<int>{6}) << "row " << row; break;
      case '?': EXPECT_TRUE(colours.empty() || colours == std::set<int>{7}) << "row " << row; break;
    }
  }
  for (const tile9::ExplanationLine& line : ExplanationPages[page - 1].lines) {
    const int row = SeenRow(page, line.row);
    if (row < 1) continue;
    EXPECT_TRUE(HasAt(run.Row(shot, row), line.column, line.text)) << "row " << row;
  }
  EXPECT_TRUE(HasAt(run.Row(shot, SeenRow(page, ExplanationPages[page - 1].promptRow)), 1, kPrompt));
  const std::vector<uint8_t> gfx = run.Gfx(shot);
  EXPECT_TRUE(std::all_of(gfx.begin(), gfx.end(), [](uint8_t c) { return c == 0; }))
      << "the pages print text only";
}

// The pages from the menu by GRPH+P, a shot and a state of each page half a second after it
// came up (page 6 after its three pauses), then the given key.
std::string PagesScript(const std::vector<std::string>& keys) {
  std::string s = "grph P\nwait 0.5\n";
  for (size_t i = 0; i < keys.size(); ++i) {
    const std::string n = std::to_string(i + 1);
    if (i + 1 == 6) s += "wait 8\n";
    s += "shot page" + n + "\nstate page" + n + "\nkey " + keys[i] + "\nwait 0.5\n";
  }
  return s;
}

TEST(ExplanationPages, EveryPageShowsItsTextsOnTheirRowsInTheirColours) {
  const std::vector<std::string> keys(kPages, "Return");
  const ReplayRun run = RunReplay(PagesScript(keys));
  ASSERT_EQ(run.exitCode, 0) << run.errors;
  for (int page = 1; page <= kPages; ++page) ExpectPage(run, "page" + std::to_string(page), page);

  for (const Quoted& q : kQuoted) {
    const int row = SeenRow(q.page, q.row);
    EXPECT_TRUE(HasAt(run.Row("page" + std::to_string(q.page), row), q.col, q.text))
        << "page " << q.page << " row " << row;
  }
  for (const auto& [page, text] : kQuotedWithin) {
    EXPECT_NE(run.Text("page" + std::to_string(page)).find(text), std::string::npos)
        << "page " << page << ": " << text;
  }

  // Page 2 fills the screen down to its prompt on row 25, whose line feed moves it up a row:
  // the heading leaves the top and the last row stays empty for the cursor.
  EXPECT_EQ(run.Text("page2").find("１ 使い方の説明"), std::string::npos);
  EXPECT_TRUE(HasAt(run.Row("page2", 24), 1, kPrompt));
}

TEST(ExplanationPages, ElevenKeysOfAnyKindLeadFromTheFirstPageBackToTheMenu) {
  // ESC passes a page like any other key; the pages cannot be left early.
  const std::vector<std::string> keys = {"Esc", "Return", "Space", "a", "F1", "Up",
                                         "BackSpace", "Esc", "Tab", "9", "Esc"};
  ASSERT_EQ(keys.size(), static_cast<size_t>(kPages));
  const ReplayRun run = RunReplay(PagesScript(keys) +
                                  "state menu\n"
                                  // A drill prints its first texts in the colour the pages left.
                                  "grph 2\nwait 2\nshot drill\nkey Esc\nwait 0.5\n"
                                  // Again from the menu: a new run starts at page 1.
                                  "grph P\nwait 0.5\nstate again\nshot again\n");
  ASSERT_EQ(run.exitCode, 0) << run.errors;

  for (int page = 1; page <= kPages; ++page) {
    const std::string state = run.State("page" + std::to_string(page));
    EXPECT_EQ(JsonString(state, "exercise"), "ShowExplanationPages") << "page " << page;
    EXPECT_EQ(JsonNumber(state, "ExplanationPage"), page);
    EXPECT_EQ(JsonNumber(state, "mode"), 1) << "the pages keep the wrapper's screen mode";
    EXPECT_EQ(JsonNumber(state, "LoopsPerSecond"), 0) << "the pages measure no timing";
    EXPECT_TRUE(HasAt(run.Row("page" + std::to_string(page),
                                SeenRow(page, ExplanationPages[page - 1].promptRow)),
                        1, kPrompt))
        << "page " << page;
  }

  const std::string menu = run.State("menu");
  EXPECT_TRUE(JsonIsNull(menu, "exercise"));
  EXPECT_EQ(JsonNumber(menu, "mode"), pc98::kScreenForms);
  EXPECT_EQ(JsonStringList(menu, "forms"), std::vector<std::string>{"T_sum_1"});
  EXPECT_EQ(JsonString(menu, "focus"), "ComSETSUMEI");

  const std::string again = run.State("again");
  EXPECT_EQ(JsonNumber(again, "ExplanationPage"), 1);
  ExpectPage(run, "again", 1);

  // Eleven pages cleared eleven times, between one switch to mode 1 and one back to the forms.
  const double start = run.EventTimes("mode 1").at(0);
  const double end = run.EventTimes("mode 82").at(0);
  const std::vector<double> clears = run.EventTimes("cls");
  EXPECT_EQ(std::count_if(clears.begin(), clears.end(), [&](double t) { return t >= start && t <= end; }),
            kPages);

  // "終了→[ESC]" of the drill, printed in the colour set last: white, as the pages left it.
  EXPECT_EQ(LitColours(run.Screen("drill"), 1, 60, 69), std::set<int>{7});
}

// Page 6 reveals its worked example in three pauses of 10001 counting steps; keys typed
// meanwhile wait in the buffer, and each then passes one page.
TEST(ExplanationPages, KeysTypedDuringTheWorkedExamplePassOnePageEach) {
  const std::string script =
      "grph P\nwait 0.5\n"
      "key Return\nwait 0.5\nkey Return\nwait 0.5\nkey Return\nwait 0.5\nkey Return\nwait 0.5\n"
      "key Return\n"  // page 6 starts now
      "wait 1\nshot first\nkey Return\n"
      "wait 1.6\nshot second\nkey Esc\n"
      "wait 2.5\nshot third\nkey a\n"
      "wait 3\nshot after\nstate after\n";
  const ReplayRun run = RunReplay(script);
  ASSERT_EQ(run.exitCode, 0) << run.errors;

  // Before the first pause ends the example stands without its labels; each pause adds one.
  struct Stage {
    const char* shot;
    bool elementary, compound;
  };
  for (const Stage& s : {Stage{"first", false, false}, Stage{"second", true, false},
                         Stage{"third", true, true}}) {
    SCOPED_TRACE(s.shot);
    EXPECT_TRUE(HasAt(run.Row(s.shot, 21), 45, "に分解されます"));
    EXPECT_EQ(HasAt(run.Row(s.shot, 22), 44, "（素過程）"), s.elementary);
    EXPECT_EQ(HasAt(run.Row(s.shot, 15), 15, "（複合過程）"), s.compound);
    EXPECT_EQ(run.Text(s.shot).find(kPrompt), std::string::npos);
  }

  // The three typed keys passed pages 6, 7 and 8 at once after the prompt; page 9 waits.
  EXPECT_EQ(JsonNumber(run.State("after"), "ExplanationPage"), 9);
  ExpectPage(run, "after", 9);
  const std::vector<double> clears = run.EventTimes("cls");
  ASSERT_EQ(clears.size(), 9u);
  const double pauses = 3 * tile9::ExplanationPauseSteps * kStep;
  EXPECT_GE(clears[6] - clears[5], pauses);
  EXPECT_LT(clears[6] - clears[5], pauses + 100 * kStep) << "page 6 waits only its pauses";
  EXPECT_LT(clears[8] - clears[6], 100 * kStep) << "pages 7 and 8 each took one waiting key";
}

// Every line of every page fits the 80 columns from its own column on, and every character
// shown has a real glyph in the built-in font.
TEST(ExplanationPages, LinesFitTheScreenAndHaveRealGlyphs) {
  ASSERT_EQ(ExplanationPages.size(), static_cast<size_t>(kPages));
  std::vector<std::string> texts = {kPrompt};
  for (size_t page = 0; page < ExplanationPages.size(); ++page) {
    for (const tile9::ExplanationLine& line : ExplanationPages[page].lines) {
      int columns = 0;
      for (char32_t ch : pc98::DecodeUtf8(line.text)) columns += pc98::CharColumns(ch);
      EXPECT_LE(line.column - 1 + columns, 80) << "page " << page + 1 << ": " << line.text;
      texts.push_back(line.text);
    }
  }
  for (const std::string& text : texts) {
    for (char32_t ch : pc98::DecodeUtf8(text)) {
      const uint16_t* glyph = pc98::FindGlyph(ch);
      ASSERT_NE(glyph, nullptr) << text;
      if (ch == U' ' || ch == U'\u3000') continue;
      EXPECT_TRUE(std::any_of(glyph, glyph + 16, [](uint16_t r) { return r != 0; })) << text;
    }
  }
}

}  // namespace
