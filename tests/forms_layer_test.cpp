// The forms layer on its own: drawing, focus, keys, clicks, overlapping forms, the desktop,
// hiding the layer, the state provider and the message box.
#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "platform/forms.h"
#include "platform/machine.h"
#include "platform/pc98.h"
#include "platform/text.h"
#include "scripted_host.h"

namespace {

using pc98::ControlKind;
using pc98::KeyEvent;
using pc98::Machine;

constexpr pc98::ControlLayout kMainControls[] = {
    {"Go", ControlKind::kButton, "&Go", 0, 2, 3, 10, 7, 0},
    {"Hint", ControlKind::kLabel, "ヒント", 4, 2, 1, 10, 7, 0},
    {"Stop", ControlKind::kButton, "&S停止", 5, 2, 3, 10, 7, 0},
    {"Box", ControlKind::kTextBox, "abc", 0, 20, 3, 12, 7, 0},
    {"Last", ControlKind::kButton, "&L", 8, 2, 3, 8, 7, 0},
};
// Outline rows 2-15, columns 5-44 (counted from 0).
constexpr pc98::FormLayout kMain = {"Main", "Test", 2, 5, 14, 40, 7, 8, kMainControls};

// Overlaps Main's right half; its button shares Main's access key G.
constexpr pc98::ControlLayout kSubControls[] = {
    {"Go", ControlKind::kButton, "&Go", 1, 2, 3, 10, 11, 0},
};
constexpr pc98::FormLayout kSub = {"Sub", "Sub", 4, 30, 8, 30, 11, 0, kSubControls};

// 1-based screen cell of a control's inner cell (r, c) on a form.
int ScreenRow(const pc98::FormLayout& f, int r) { return f.row + 2 + r; }
int ScreenCol(const pc98::FormLayout& f, int c) { return f.col + 2 + c; }

class FormsTest : public testing::Test {
 protected:
  FormsTest() : scope_(machine_) {
    Forms().Load(kMain, Actions("Main", {"Go", "Stop", "Last"}));
    Forms().Load(kSub, Actions("Sub", {"Go"}));
  }

  pc98::FormsLayer& Forms() { return machine_.Forms(); }

  std::vector<pc98::ButtonAction> Actions(const std::string& form, std::vector<std::string> names) {
    std::vector<pc98::ButtonAction> actions;
    for (const std::string& n : names) {
      names_.push_back(n);
      const std::string pressed = form + "." + n;
      actions.push_back({names_.back(), [this, pressed] { pressed_.push_back(pressed); }});
    }
    return actions;
  }

  void Key(int code, bool grph = false) {
    machine_.PushKey(KeyEvent{code, grph});
    DispatchAll();
  }
  void Click(int row, int col) {
    machine_.PushClick(row, col);
    DispatchAll();
  }
  void DispatchAll() {
    while (Forms().DispatchOne()) {
    }
  }

  const pc98::TextCell& Cell(int row, int col) { return machine_.FormsScreen().Cell(row, col); }

  Machine machine_;
  pc98::MachineScope scope_;
  std::deque<std::string> names_;  // storage for the actions' control names
  std::vector<std::string> pressed_;
};

TEST_F(FormsTest, CaptionShowsWithoutTheAmpersandAndItsAccessKeyInADistinctColour) {
  Forms().Show("Main");
  // Stop is not focused, so it shows its own colours; its caption line is the box's middle row.
  const int row = ScreenRow(kMain, 5 + 1);
  const std::string line = machine_.FormsScreen().RowText(row);
  EXPECT_EQ(line.find('&'), std::string::npos) << line;
  int access = 0;
  for (int c = ScreenCol(kMain, 2); c < ScreenCol(kMain, 2 + 10); ++c) {
    if (Cell(row, c).ch == U'S') access = c;
  }
  ASSERT_NE(access, 0) << line;
  const pc98::TextCell& key = Cell(row, access);
  const pc98::TextCell& rest = Cell(row, access + 1);
  EXPECT_EQ(rest.ch, U'停');
  EXPECT_EQ(rest.fg, pc98::kScreenColour[0]);
  EXPECT_EQ(rest.bg, pc98::kScreenColour[7]);
  EXPECT_NE(key.fg, rest.fg);
  EXPECT_EQ(key.bg, rest.bg);
}

TEST_F(FormsTest, LabelTextBoxAndCaptionSitInsideTheirForm) {
  Forms().Show("Main");
  EXPECT_EQ(Cell(ScreenRow(kMain, 4), ScreenCol(kMain, 2)).ch, U'ヒ');
  EXPECT_NE(machine_.FormsScreen().RowText(ScreenRow(kMain, 1)).find("abc"), std::string::npos);
  EXPECT_NE(machine_.FormsScreen().RowText(kMain.row + 1).find("Test"), std::string::npos);
  EXPECT_EQ(Forms().Text("Main", "Stop"), "S停止");
  EXPECT_EQ(Forms().Text("Main", "Box"), "abc");
}

TEST(FormsFocus, ArrowKeysAndTabMoveItInTabOrderOverControlsThatTakeIt) {
  struct Case {
    std::vector<int> keys;
    const char* focus;
  } cases[] = {
      {{}, "Go"},
      {{pc98::kKeyDown}, "Stop"},  // the label is passed over
      {{pc98::kKeyRight, pc98::kKeyRight}, "Box"},
      {{pc98::kKeyTab, pc98::kKeyTab, pc98::kKeyTab}, "Last"},
      {{pc98::kKeyDown, pc98::kKeyDown, pc98::kKeyDown, pc98::kKeyDown}, "Go"},  // wraps
      {{pc98::kKeyUp}, "Last"},
      {{pc98::kKeyLeft, pc98::kKeyLeft, pc98::kKeyLeft}, "Stop"},
  };
  for (const Case& c : cases) {
    Machine m;
    pc98::MachineScope scope(m);
    m.Forms().Load(kMain);
    m.Forms().Show("Main");
    for (int k : c.keys) m.PushKey(KeyEvent{k, false});
    while (m.Forms().DispatchOne()) {
    }
    EXPECT_EQ(m.Forms().FocusedControl(), c.focus) << "after " << c.keys.size() << " keys";
  }
}

TEST_F(FormsTest, ReturnPressesTheFocusedButtonOnly) {
  Forms().Show("Main");
  Key(pc98::kKeyReturn);
  Key(pc98::kKeyDown);
  Key(pc98::kKeyReturn);
  Key(pc98::kKeyDown);  // the text box
  Key(pc98::kKeyReturn);
  EXPECT_EQ(pressed_, (std::vector<std::string>{"Main.Go", "Main.Stop"}));
}

TEST_F(FormsTest, GrphWithTheAccessKeyFocusesAndPressesEitherCase) {
  Forms().Show("Main");
  Key('s', true);
  EXPECT_EQ(Forms().FocusedControl(), "Stop");
  Key('L', true);
  Key('L', false);  // without GRPH a letter is not an access key
  Key('x', true);   // no such key
  EXPECT_EQ(pressed_, (std::vector<std::string>{"Main.Stop", "Main.Last"}));
  EXPECT_EQ(Forms().FocusedControl(), "Last");
}

TEST_F(FormsTest, ClickingAButtonPressesItAndClickingALabelDoesNothing) {
  Forms().Show("Main");
  const uint64_t before = machine_.FrameVersion();
  const std::string screen = machine_.FormsScreen().Dump();
  Click(ScreenRow(kMain, 4), ScreenCol(kMain, 3));  // the label
  Click(kMain.row + kMain.height + 3, 1);           // the desktop
  EXPECT_TRUE(pressed_.empty());
  EXPECT_EQ(machine_.FrameVersion(), before);
  EXPECT_EQ(machine_.FormsScreen().Dump(), screen);
  EXPECT_EQ(Forms().FocusedControl(), "Go");

  Click(ScreenRow(kMain, 7), ScreenCol(kMain, 4));  // the bottom row of Stop's box
  EXPECT_EQ(pressed_, (std::vector<std::string>{"Main.Stop"}));
  EXPECT_EQ(Forms().FocusedControl(), "Stop");
}

TEST_F(FormsTest, TypingEditsTheFocusedTextBox) {
  Forms().Show("Main");
  Click(ScreenRow(kMain, 1), ScreenCol(kMain, 25));
  ASSERT_EQ(Forms().FocusedControl(), "Box");
  for (char c : std::string("de")) Key(c);
  Key(pc98::kKeyBackSpace);
  Key(pc98::kKeyReturn);
  EXPECT_EQ(Forms().Text("Main", "Box"), "abcd");
  EXPECT_NE(machine_.FormsScreen().RowText(ScreenRow(kMain, 1)).find("abcd"), std::string::npos);
  EXPECT_TRUE(pressed_.empty());
}

// A held key must not grow a text box without end: its text stops at the bound, the box goes
// on showing the text's end while focused and its start otherwise, and editing still works.
TEST_F(FormsTest, ATextBoxHoldsABoundedTextAndShowsTheEndWhileFocused) {
  Forms().Show("Main");
  Click(ScreenRow(kMain, 1), ScreenCol(kMain, 25));
  ASSERT_EQ(Forms().FocusedControl(), "Box");
  const size_t bound = pc98::kTextBoxMaxLength;
  std::string typed = "abc";
  for (size_t i = 0; i < bound + 100; ++i) {
    const char c = static_cast<char>('0' + i % 10);
    Key(c);
    if (typed.size() < bound) typed += c;
  }
  EXPECT_EQ(Forms().Text("Main", "Box"), typed);
  // The inner line is 10 columns; the caret takes the last, so the last 9 characters show.
  const int row = ScreenRow(kMain, 1), first = ScreenCol(kMain, 21);
  auto shown = [&](int columns) {
    return machine_.FormsScreen().RowText(row).substr(first - 1, columns);
  };
  EXPECT_EQ(shown(9), typed.substr(typed.size() - 9));

  Key(pc98::kKeyBackSpace);
  Key('x');
  EXPECT_EQ(Forms().Text("Main", "Box"), typed.substr(0, bound - 1) + "x");
  EXPECT_EQ(shown(9), typed.substr(bound - 9, 8) + "x");

  Click(ScreenRow(kMain, 0), ScreenCol(kMain, 3));  // the focus leaves the box
  EXPECT_EQ(shown(10), typed.substr(0, 10));

  Forms().SetText("Main", "Box", std::string(bound + 50, 'y'));
  EXPECT_EQ(Forms().Text("Main", "Box"), std::string(bound, 'y'));
}

TEST_F(FormsTest, TheFormLastShownOrClickedTakesKeysAndHidingUncoversTheOneBelow) {
  Forms().Show("Main");
  Forms().Show("Sub");
  EXPECT_EQ(Forms().VisibleForms(), (std::vector<std::string>{"Main", "Sub"}));
  Key('G', true);
  // A click where the two overlap goes to Sub, the one on top.
  Click(ScreenRow(kSub, 2), ScreenCol(kSub, 4));
  // A click on Main outside Sub brings Main up, presses its button, and takes the keys.
  Click(ScreenRow(kMain, 1), ScreenCol(kMain, 3));
  EXPECT_EQ(Forms().VisibleForms(), (std::vector<std::string>{"Sub", "Main"}));
  Key('G', true);
  Forms().Show("Sub");
  Forms().Hide("Sub");
  EXPECT_TRUE(Forms().IsLoaded("Sub"));
  EXPECT_FALSE(Forms().IsVisible("Sub"));
  Key('G', true);
  EXPECT_EQ(pressed_,
            (std::vector<std::string>{"Sub.Go", "Sub.Go", "Main.Go", "Main.Go", "Main.Go"}));
}

TEST_F(FormsTest, HidingTheLayerBlanksTheScreenAndShowingItBringsBackTheSameForms) {
  Forms().Show("Main");
  Key(pc98::kKeyDown);
  Forms().Show("Sub");
  Forms().Show("Main");
  const std::string screen = machine_.FormsScreen().Dump();
  Forms().HideLayer();
  EXPECT_TRUE(Forms().VisibleForms().empty());
  EXPECT_EQ(Forms().FocusedControl(), "");
  EXPECT_EQ(machine_.FormsScreen().Cell(1, 1).bg, -1);
  Key('G', true);  // nothing takes keys while the layer is hidden
  EXPECT_TRUE(pressed_.empty());
  Forms().ShowLayer();
  EXPECT_EQ(Forms().VisibleForms(), (std::vector<std::string>{"Sub", "Main"}));
  EXPECT_EQ(Forms().FocusedControl(), "Stop");
  EXPECT_EQ(machine_.FormsScreen().Dump(), screen);
}

TEST_F(FormsTest, AHiddenFormKeepsItsTextAndFocus) {
  Forms().Show("Main");
  Key(pc98::kKeyUp);
  Forms().SetText("Main", "Box", " 6秒");
  Forms().Hide("Main");
  Forms().Show("Main");
  EXPECT_EQ(Forms().Text("Main", "Box"), " 6秒");
  EXPECT_EQ(Forms().FocusedControl(), "Last");
}

TEST_F(FormsTest, DesktopSettingsPaintTheWholeScreenBehindTheForms) {
  Forms().SetDesktop(pc98::kDesktopBackColour, 2);
  Forms().SetDesktop(pc98::kDesktopForeColour, 3);
  Forms().SetDesktop(pc98::kDesktopFillChar, '*');
  Forms().Show("Main");
  for (auto [row, col] : {std::pair{1, 1}, std::pair{25, 80}, std::pair{kMain.row, 1}}) {
    EXPECT_EQ(Cell(row, col).ch, U'*');
    EXPECT_EQ(Cell(row, col).fg, pc98::kScreenColour[3]);
    EXPECT_EQ(Cell(row, col).bg, pc98::kScreenColour[2]);
  }
  EXPECT_NE(Cell(ScreenRow(kMain, 4), ScreenCol(kMain, 12)).ch, U'*');
  Forms().SetDesktop(pc98::kDesktopFillChar, 0xB1);  // half-width katakana a
  EXPECT_EQ(Cell(1, 1).ch, U'ｱ');
}

TEST_F(FormsTest, EveryVisibleChangeTouchesTheMachine) {
  const std::vector<std::function<void()>> changes = {
      [&] { Forms().Show("Main"); },
      [&] { Key(pc98::kKeyDown); },
      [&] { Forms().SetText("Main", "Box", "x"); },
      [&] { Forms().SetDesktop(pc98::kDesktopBackColour, 1); },
      [&] { Forms().HideLayer(); },
      [&] { Forms().ShowLayer(); },
      [&] { Forms().Hide("Main"); },
  };
  for (size_t i = 0; i < changes.size(); ++i) {
    const uint64_t before = machine_.FrameVersion();
    changes[i]();
    EXPECT_GT(machine_.FrameVersion(), before) << "change " << i;
  }
}

TEST_F(FormsTest, StateListsVisibleFormsAndTheFocus) {
  pc98::StateWriter empty;
  machine_.WriteState(empty);
  EXPECT_NE(empty.Json().find("\"forms\":[],\"focus\":null"), std::string::npos) << empty.Json();
  Forms().Show("Main");
  Forms().Show("Sub");
  pc98::StateWriter out;
  machine_.WriteState(out);
  EXPECT_NE(out.Json().find("\"forms\":[\"Main\",\"Sub\"],\"focus\":\"Go\""), std::string::npos)
      << out.Json();
}

TEST(FormsEventLoop, IdlesOnVirtualTimeAndLetsProgramEndThrough) {
  tile9test::ScriptedHost host;
  host.EndAt(Machine::kNanosPerSecond);
  Machine m(&host);
  pc98::MachineScope scope(m);
  m.Forms().Load(kMain);
  m.Forms().Show("Main");
  m.SetNextSync(0);
  EXPECT_THROW(m.Forms().Run(), pc98::ProgramEnd);
  EXPECT_EQ(m.Now(), Machine::kNanosPerSecond);
  EXPECT_TRUE(m.HasIdled());
}

TEST(FormsEventLoop, AButtonThatEndsTheProgramUnwindsOutOfTheLoop) {
  tile9test::ScriptedHost host;
  host.EndAt(Machine::kNanosPerSecond);
  Machine m(&host);
  pc98::MachineScope scope(m);
  const pc98::ButtonAction end[] = {{"Go", [] { pc98::EndProgram(); }}};
  m.Forms().Load(kMain, end);
  m.Forms().Show("Main");
  m.SetNextSync(0);
  m.PushKey(KeyEvent{'g', true});
  EXPECT_THROW(m.Forms().Run(), pc98::ProgramEnd);
  EXPECT_LT(m.Now(), Machine::kNanosPerSecond) << "ended by the button, not by the host";
}

// Feeds the message box its inputs 10 ms apart from the start, looks at the screen as the box
// first waits, and then ends the program (`endWhenDone`) or, should the box still be waiting
// ten seconds after the last input, gives up: it would wait for ever.
struct BoxScript {
  struct Input {
    int key = 0;
    bool grph = false;
    int row = 0, col = 0;  // a click when row > 0
  };
  struct Stuck {};
  static constexpr int64_t kApart = Machine::kNanosPerSecond / 100;

  explicit BoxScript(const std::vector<Input>& inputs, bool endWhenDone = false) {
    host.At(0, [this](Machine& m) {
      overlayShown = m.OverlayVisible();
      text = m.DumpText();
      forms = m.Forms().VisibleForms();
      focus = m.Forms().FocusedControl();
    });
    int64_t at = 0;
    for (const Input& in : inputs) {
      at += kApart;
      if (in.row > 0) {
        host.ClickAt(at, in.row, in.col);
      } else {
        host.KeyAt(at, KeyEvent{in.key, in.grph});
      }
    }
    if (endWhenDone) {
      host.EndAt(at + kApart);
    } else {
      host.At(at + 10 * Machine::kNanosPerSecond, [](Machine&) { throw Stuck{}; });
    }
  }

  BoxScript(const BoxScript&) = delete;
  BoxScript& operator=(const BoxScript&) = delete;

  tile9test::ScriptedHost host;
  bool overlayShown = false;
  std::string text;
  std::vector<std::string> forms;
  std::string focus;
};

constexpr const char* kBoxText = "◇ 矢印ｷｰ→ﾘﾀｰﾝ　または　GRAPH＋記号";
constexpr const char* kBoxTitle = "どうしますか　？ ";

// The screen cell (1-based) where `ch` first shows on the overlay; {0, 0} when nowhere.
std::pair<int, int> FindOnOverlay(const Machine& m, char32_t ch) {
  for (int r = 1; r <= pc98::TextPlane::kRows; ++r) {
    for (int c = 1; c <= pc98::TextPlane::kCols; ++c) {
      if (m.Overlay().Cell(r, c).ch == ch) return {r, c};
    }
  }
  return {0, 0};
}

struct BoxRun {
  int result;
  std::vector<std::string> log;
};

BoxRun RunBox(BoxScript& script, int mode = 2) {
  Machine m(&script.host);
  pc98::MachineScope scope(m);
  BoxRun run;
  m.SetLogger([&](int64_t, const std::string& line) { run.log.push_back(line); });
  pc98::Screen(mode);
  m.SetNextSync(0);
  try {
    run.result =
        m.Forms().MessageBox(kBoxText, kBoxTitle, pc98::MessageButtons::kAbortRetryIgnore, 2);
  } catch (const BoxScript::Stuck&) {
    ADD_FAILURE() << "the box took no choice from its inputs";
    run.result = 0;
  }
  EXPECT_FALSE(m.OverlayVisible());
  EXPECT_EQ(FindOnOverlay(m, U'中'), std::make_pair(0, 0)) << "the box is removed after";
  return run;
}

TEST(MessageBox, KeysChooseAbortRetryOrIgnoreWithRetryAsDefault) {
  using In = BoxScript::Input;
  struct Case {
    std::vector<In> inputs;
    int result;
  } cases[] = {
      {{In{pc98::kKeyReturn}}, 4},
      {{In{pc98::kKeyLeft}, In{pc98::kKeyReturn}}, 3},
      {{In{pc98::kKeyRight}, In{pc98::kKeyReturn}}, 5},
      {{In{pc98::kKeyDown}, In{pc98::kKeyDown}, In{pc98::kKeyReturn}}, 3},  // wraps past Ignore
      {{In{pc98::kKeyUp}, In{pc98::kKeyUp}, In{pc98::kKeyReturn}}, 5},
      {{In{'a', true}}, 3},
      {{In{'R', true}}, 4},
      {{In{'i', true}}, 5},
      {{In{'a'}, In{pc98::kKeyEsc}, In{'x', true}, In{'I', true}}, 5},  // only GRPH letters count
  };
  for (const Case& c : cases) {
    BoxScript box(c.inputs);
    EXPECT_EQ(RunBox(box).result, c.result) << "after " << c.inputs.size() << " inputs";
  }
}

TEST(MessageBox, ShowsOverAnyModeAndLogsItsResult) {
  for (int mode : {2, 82}) {
    BoxScript box({BoxScript::Input{pc98::kKeyReturn}});
    const BoxRun run = RunBox(box, mode);
    EXPECT_TRUE(box.overlayShown);
    EXPECT_NE(box.text.find(kBoxText), std::string::npos) << box.text;
    EXPECT_NE(box.text.find("どうしますか　？"), std::string::npos);
    for (const char* button : {"A/中止", "R/再試行", "I/無視"}) {
      EXPECT_NE(box.text.find(button), std::string::npos) << button;
    }
    EXPECT_EQ(box.text.find('&'), std::string::npos);
    EXPECT_EQ(box.forms, std::vector<std::string>{"MsgBox"});
    EXPECT_EQ(box.focus, "Retry");
    ASSERT_GE(run.log.size(), 2u);
    EXPECT_EQ(run.log[run.log.size() - 2], "msgbox shown");
    EXPECT_EQ(run.log.back(), "msgbox result 4");
  }
}

TEST(MessageBox, TheMouseChoosesAButtonAndClicksBesideThemAreIgnored) {
  // Find where the buttons are, from a box that is answered at once.
  std::pair<int, int> abort, ignore, text;
  {
    tile9test::ScriptedHost peek;
    peek.At(0, [&](Machine& m) {
      abort = FindOnOverlay(m, U'中');
      ignore = FindOnOverlay(m, U'無');
      text = FindOnOverlay(m, U'◇');
      m.PushKey(KeyEvent{pc98::kKeyReturn, false});
    });
    Machine m(&peek);
    pc98::MachineScope scope(m);
    m.SetNextSync(0);
    m.Forms().MessageBox(kBoxText, kBoxTitle, pc98::MessageButtons::kAbortRetryIgnore, 2);
  }
  ASSERT_NE(abort.first, 0);
  using In = BoxScript::Input;
  struct Case {
    std::vector<In> inputs;
    int result;
  } cases[] = {
      {{In{0, false, abort.first, abort.second}}, 3},
      {{In{0, false, ignore.first + 1, ignore.second}}, 5},  // the bottom row of its box
      {{In{0, false, 1, 1}, In{0, false, text.first, text.second}, In{pc98::kKeyReturn}}, 4},
  };
  for (const Case& c : cases) {
    BoxScript box(c.inputs);
    EXPECT_EQ(RunBox(box).result, c.result);
  }
}

// Clicks that come with the choice were aimed at the box: over an exercise's screen they go
// with it, so that they cannot press a menu button once the forms are back; over the shown
// forms they stay for them.
TEST(MessageBox, ClicksLeftWhenItClosesGoUnlessTheFormsAreShown) {
  for (int mode : {2, 82}) {
    tile9test::ScriptedHost host;
    host.At(0, [](Machine& m) {
      m.PushKey(KeyEvent{pc98::kKeyReturn, false});
      for (int i = 0; i < 3; ++i) m.PushClick(5, 5);
    });
    Machine m(&host);
    pc98::MachineScope scope(m);
    pc98::Screen(mode);
    m.SetNextSync(0);
    EXPECT_EQ(m.Forms().MessageBox(kBoxText, kBoxTitle, pc98::MessageButtons::kAbortRetryIgnore, 2),
              4);
    EXPECT_EQ(m.InputPending(), mode == 82) << "mode " << mode;
  }
}

TEST(MessageBox, ProgramEndWhileItWaitsTakesItOffTheScreen) {
  BoxScript box({}, /*endWhenDone=*/true);
  Machine m(&box.host);
  pc98::MachineScope scope(m);
  m.SetNextSync(0);
  EXPECT_THROW(
      m.Forms().MessageBox(kBoxText, kBoxTitle, pc98::MessageButtons::kAbortRetryIgnore, 2),
      pc98::ProgramEnd);
  EXPECT_TRUE(box.overlayShown);
  EXPECT_FALSE(m.OverlayVisible());
  EXPECT_TRUE(m.Forms().VisibleForms().empty());
  EXPECT_EQ(m.Forms().FocusedControl(), "");
}

}  // namespace

namespace {

// A form whose shadow edges fall on both halves of two-column characters of the form below.
TEST(FormsShadow, ShadesACutTwoColumnCharacterWholeInsteadOfSplittingIt) {
  static constexpr pc98::ControlLayout kBackControls[] = {
      {"Wide", pc98::ControlKind::kLabel, "ヒントヒントヒントヒント", 5, 0, 1, 24, 7, 0},
  };
  static constexpr pc98::FormLayout kBack = {"Back", "Back", 0, 0, 10, 40, 7, 0, kBackControls};
  // Outline columns 2-11 and rows 2-5: the shadow's bottom row 6 starts at column 4, the right
  // half of the label's second character; its right columns 12-13 end on a left half.
  static constexpr pc98::FormLayout kFront = {"Front", "F", 2, 2, 4, 10, 11, 0, {}};
  Machine m;
  pc98::MachineScope scope(m);
  m.Forms().Load(kBack);
  m.Forms().Load(kFront);
  m.Forms().Show("Back");
  m.Forms().Show("Front");
  const pc98::TextPlane& screen = m.FormsScreen();
  std::string row = screen.RowText(7);
  EXPECT_NE(row.find("ヒントヒントヒントヒント"), std::string::npos) << row;
  // Shaded whole: both halves of the cut characters carry the shadow's colours.
  ASSERT_NE(screen.Cell(7, 2).bg, screen.Cell(7, 6).bg) << "column 2 lies outside the shadow";
  for (int col : {4, 5, 14, 15}) {
    EXPECT_EQ(screen.Cell(7, col).bg, screen.Cell(7, 6).bg) << "column " << col;
  }
}

}  // namespace
