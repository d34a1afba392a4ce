// The virtual machine: random generator, clock, key buffer and traps, timer, virtual time.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/forms.h"
#include "platform/frame.h"
#include "platform/machine.h"
#include "platform/pc98.h"
#include "scripted_host.h"

namespace {

using pc98::KeyEvent;
using pc98::Machine;

TEST(RandomGenerator, FirstDrawsFromTheStartState) {
  Machine m;
  EXPECT_EQ(m.RandomState(), 327680u);
  // x = (x * 16598013 + 12820163) mod 2^24, computed by hand from 327680.
  const uint32_t expected[] = {11837123, 8949370, 9722709};
  for (uint32_t x : expected) {
    EXPECT_DOUBLE_EQ(m.Rnd(), x / 16777216.0);
    EXPECT_EQ(m.RandomState(), x);
  }
}

TEST(RandomGenerator, ReseedReplacesBits8To23AndKeepsTheLowByte) {
  Machine m;
  // 30.0 is 0x403E000000000000: its top words 0x403E and 0x0000 give 0x403E.
  m.Randomize(30);
  EXPECT_EQ(m.RandomState(), 0x403E00u);
  EXPECT_DOUBLE_EQ(m.Rnd(), 8053955 / 16777216.0);
  // The low byte 0xC3 of 8053955 survives the next reseed, so the draws differ.
  m.Randomize(30);
  EXPECT_EQ(m.RandomState(), 0x403E00u | (8053955u & 0xFF));
  EXPECT_NE(m.Rnd(), 8053955 / 16777216.0);
}

TEST(RandomGenerator, DrawsStayInTheUnitInterval) {
  Machine m;
  for (int i = 0; i < 100000; ++i) {
    double r = m.Rnd();
    ASSERT_GE(r, 0.0);
    ASSERT_LT(r, 1.0);
  }
}

TEST(Clock, FollowsVirtualTimeAndWrapsAtMidnight) {
  Machine m;
  EXPECT_EQ(m.TimeOfDay(), "10:00:00");
  for (int i = 0; i < 61 * 4000 + 2000; ++i) m.Step();  // 61.5 s
  EXPECT_EQ(m.TimeOfDay(), "10:01:01");
  Machine late;
  late.SetClockStart(23 * 3600 + 59 * 60 + 59);
  for (int i = 0; i < 4000; ++i) late.Step();
  EXPECT_EQ(late.TimeOfDay(), "00:00:00");
}

TEST(VirtualTime, EveryStepAndOperationCostsOneStep) {
  Machine m;
  pc98::MachineScope scope(m);
  m.Step();
  EXPECT_EQ(m.Now(), Machine::kStepNanos);
  pc98::InKey();
  pc98::Beep();
  EXPECT_EQ(m.Now(), 3 * Machine::kStepNanos);
}

TEST(Keyboard, BufferKeepsKeysInOrderUntilRead) {
  Machine m;
  pc98::MachineScope scope(m);
  EXPECT_EQ(pc98::InKey(), pc98::kKeyNone);
  m.PushKey({'7'});
  m.PushKey({pc98::kKeyReturn});
  m.PushKey({pc98::kKeyUp});  // untrapped cursor key: its code goes to the buffer
  for (int i = 0; i < 100; ++i) m.Step();  // nothing empties the buffer
  EXPECT_EQ(pc98::InKey(), '7');
  EXPECT_EQ(pc98::InKey(), pc98::kKeyReturn);
  EXPECT_EQ(pc98::InKey(), pc98::kKeyUp);
  EXPECT_EQ(pc98::InKey(), pc98::kKeyNone);
}

TEST(Keyboard, TrapRunsBetweenStepsOnlyWhileOnAndSwallowsTheKey) {
  Machine m;
  pc98::MachineScope scope(m);
  int calls = 0;
  m.ArmTrap(pc98::FunctionKey(1), [&] { ++calls; });

  m.PushKey({pc98::FunctionKey(1)});  // armed but off: an ordinary key
  m.Step();
  EXPECT_EQ(calls, 0);
  EXPECT_EQ(pc98::InKey(), pc98::FunctionKey(1));

  m.TrapOn(pc98::FunctionKey(1));
  m.PushKey({pc98::FunctionKey(1)});
  EXPECT_EQ(calls, 0) << "a trap must not run inside the operation that delivered the key";
  m.Step();
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(pc98::InKey(), pc98::kKeyNone) << "a trapped key must not reach the buffer";

  m.PushKey({pc98::FunctionKey(1)});
  m.TrapOff(pc98::FunctionKey(1));  // switched off before it was serviced: dropped
  m.Step();
  EXPECT_EQ(calls, 1);
}

TEST(Keyboard, TrapProcedureRunsToItsEndBeforeTheNextOne) {
  Machine m;
  pc98::MachineScope scope(m);
  std::vector<int> order;
  m.ArmTrap(pc98::kKeyLeft, [&] {
    order.push_back(1);
    for (int i = 0; i < 10; ++i) m.Step();  // steps inside a procedure service nothing
    order.push_back(2);
  });
  m.ArmTrap(pc98::kKeyRight, [&] { order.push_back(3); });
  m.TrapOn(pc98::kKeyLeft);
  m.TrapOn(pc98::kKeyRight);
  m.PushKey({pc98::kKeyLeft});
  m.PushKey({pc98::kKeyRight});
  m.Step();
  EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
}

TEST(Timer, FiresEveryIntervalAfterOnAndStopsWhenOff) {
  Machine m;
  std::vector<int64_t> fired;
  m.SetTimer(4, [&] { fired.push_back(m.Now()); });
  m.TimerOn();
  while (m.Now() < 9 * Machine::kNanosPerSecond) m.Idle();
  EXPECT_EQ(fired, (std::vector<int64_t>{4 * Machine::kNanosPerSecond,
                                         8 * Machine::kNanosPerSecond}));
  m.TimerOff();
  while (m.Now() < 20 * Machine::kNanosPerSecond) m.Idle();
  EXPECT_EQ(fired.size(), 2u);
}

TEST(Screen, ModeChangeClearsBothPlanesAndModeEightyTwoShowsTheFormsScreen) {
  Machine m;
  pc98::MachineScope scope(m);
  pc98::Screen(2);
  pc98::FilledBox(0, 0, 639, 399, 4);
  pc98::Locate(1, 1);
  pc98::Print("A", false);
  std::vector<uint8_t> frame(pc98::kFramePixels);
  m.ComposeFrame(frame.data());
  EXPECT_EQ(frame.back(), 4);
  pc98::Screen(82);
  m.ComposeFrame(frame.data());
  EXPECT_EQ(frame.back(), 0) << "mode 82 hides the graphics plane";
  pc98::Screen(1);
  EXPECT_EQ(m.Graphics().At(639, 399), 0);
  EXPECT_EQ(m.Text().Cell(1, 1).ch, 0u);
}

}  // namespace

namespace {

TEST(Mouse, ClicksAndKeysKeepTheirOrderAndClicksLandOnlyOnTheForms) {
  Machine m;
  pc98::MachineScope scope(m);
  ASSERT_EQ(m.Mode(), 82);
  m.PushKey({'1', true});
  m.PushClick(5, 20);
  m.PushKey({pc98::kKeyReturn});
  Machine::Input in;
  ASSERT_TRUE(m.ReadInput(in));
  EXPECT_FALSE(in.click);
  EXPECT_EQ(in.key.code, '1');
  ASSERT_TRUE(m.ReadInput(in));
  EXPECT_TRUE(in.click);
  EXPECT_EQ(in.row, 5);
  EXPECT_EQ(in.col, 20);
  ASSERT_TRUE(m.ReadInput(in));
  EXPECT_EQ(in.key.code, pc98::kKeyReturn);
  EXPECT_FALSE(m.ReadInput(in));

  // During an exercise (no forms on the screen) a click is dropped, so it cannot press a
  // menu button later; a message box over the exercise takes clicks again.
  pc98::Screen(2);
  m.PushClick(5, 20);
  EXPECT_FALSE(m.InputPending());
  m.SetOverlayVisible(true);
  m.PushClick(5, 20);
  EXPECT_TRUE(m.InputPending());
}

// The keyboard buffer holds 16 keys: the 17th is dropped and logged, the 16 before it are
// read in order, and a trapped key, which never enters the buffer, still runs its trap.
TEST(Keyboard, AFullBufferDropsAndLogsAKeyButTrapsStillRun) {
  Machine m;
  pc98::MachineScope scope(m);
  std::vector<std::string> log;
  m.SetLogger([&](int64_t, const std::string& line) { log.push_back(line); });
  int traps = 0;
  m.ArmTrap(pc98::FunctionKey(6), [&] { ++traps; });
  m.TrapOn(pc98::FunctionKey(6));
  for (size_t i = 0; i < Machine::kKeyBufferSize; ++i) {
    m.PushKey({static_cast<int>('a' + i)});
  }
  EXPECT_TRUE(log.empty());
  m.PushKey({pc98::kKeyEsc});
  m.PushKey({'z', true});
  m.PushKey({pc98::FunctionKey(6)});
  m.Step();
  EXPECT_EQ(traps, 1);
  EXPECT_EQ(log, (std::vector<std::string>{"key dropped, buffer full: Esc",
                                           "key dropped, buffer full: GRPH+z"}));
  for (size_t i = 0; i < Machine::kKeyBufferSize; ++i) {
    EXPECT_EQ(pc98::InKey(), static_cast<int>('a' + i));
  }
  EXPECT_EQ(pc98::InKey(), pc98::kKeyNone);
  m.PushKey({pc98::kKeyEsc});  // room again
  EXPECT_EQ(pc98::InKey(), pc98::kKeyEsc);
}

// Clicks wait only while the forms they aim at are on the screen: hiding the forms layer drops
// those waiting, and the mouse holds 16 at most. Keys read among them keep their order.
TEST(Mouse, ClicksGoWhenTheFormsLayerHidesAndAreBounded) {
  Machine m;
  pc98::MachineScope scope(m);
  std::vector<std::string> log;
  m.SetLogger([&](int64_t, const std::string& line) { log.push_back(line); });
  for (size_t i = 0; i < Machine::kClickBufferSize + 3; ++i) m.PushClick(4, 4);
  EXPECT_EQ(log.size(), 3u);
  EXPECT_EQ(log.back(), "click dropped, buffer full: 4 4");
  m.PushKey({'k'});
  EXPECT_EQ(pc98::InKey(), 'k') << "a key read goes straight past the waiting clicks";
  m.Forms().HideLayer();
  EXPECT_FALSE(m.InputPending());
  m.PushClick(4, 4);  // still mode 82, but no form is shown
  EXPECT_FALSE(m.InputPending());
  m.Forms().ShowLayer();
  m.PushClick(4, 4);
  EXPECT_TRUE(m.InputPending());
}

TEST(Keyboard, KeyReadsLeaveClicksInTheBuffer) {
  Machine m;
  pc98::MachineScope scope(m);
  m.PushClick(3, 3);
  m.PushKey({'x'});
  EXPECT_EQ(pc98::InKey(), 'x');
  int row = 0, col = 0;
  EXPECT_TRUE(m.ReadClick(row, col));
  EXPECT_EQ(row, 3);
}

}  // namespace

namespace {

TEST(Timer, PeriodsMissedWhileAProcedureRunsComeAsOneEvent) {
  Machine m;
  int ticks = 0;
  m.SetTimer(1, [&] { ++ticks; });
  m.ArmTrap(pc98::FunctionKey(2), [&] {
    for (int i = 0; i < 3 * 4000; ++i) m.Step();  // three seconds inside a trap procedure
  });
  m.TrapOn(pc98::FunctionKey(2));
  m.TimerOn();
  m.PushKey({pc98::FunctionKey(2)});
  m.Step();  // runs the procedure
  EXPECT_EQ(ticks, 0);
  m.Step();
  EXPECT_EQ(ticks, 1) << "the periods that passed during the procedure fire once after it";
  int64_t after = m.Now();
  while (m.Now() < after + Machine::kNanosPerSecond) m.Idle();
  EXPECT_EQ(ticks, 2) << "and the period goes on from there";
}


// Counted waits pass their quiet steps in jumps. Whatever lands during a count, the host's
// looks, trapped keys, timer events, procedures that count themselves, comes at the step it
// would come at step by step.
namespace counted_waits {

constexpr int64_t kStep = Machine::kStepNanos;

// What one run of `count` counting steps saw: the time of every host look, trap and timer
// event, and where virtual time ended.
struct Seen {
  std::vector<std::string> events;
  int64_t end = 0;
  bool operator==(const Seen&) const = default;
};

Seen CountWithEvents(bool stepping, int64_t count, const std::vector<int64_t>& looks) {
  Seen seen;
  tile9test::ScriptedHost host;
  auto note = [&seen](const std::string& what, int64_t now) {
    seen.events.push_back(what + " " + std::to_string(now));
  };
  for (int64_t t : looks) host.At(t, [&, t](Machine& m) { note("look@" + std::to_string(t), m.Now()); });
  host.KeyAt(1234567, {pc98::FunctionKey(1)});
  host.KeyAt(2 * Machine::kNanosPerSecond + 1, {pc98::FunctionKey(2)});
  Machine m(&host);
  pc98::MachineScope scope(m);
  m.SetStepping(stepping);
  m.ArmTrap(pc98::FunctionKey(1), [&] { note("f1", m.Now()); });
  // A procedure that counts: events wait meanwhile, only the host's looks come.
  m.ArmTrap(pc98::FunctionKey(2), [&] {
    note("f2 from", m.Now());
    m.CountSteps(3 * Machine::kStepsPerSecond + 7);
    note("f2 to", m.Now());
  });
  m.TrapOn(pc98::FunctionKey(1));
  m.TrapOn(pc98::FunctionKey(2));
  m.SetTimer(1, [&] { note("timer", m.Now()); });
  m.TimerOn();
  m.SetNextSync(0);
  m.CountSteps(count);
  seen.end = m.Now();
  return seen;
}

TEST(CountedWaits, JumpsSeeEverythingAtTheStepsSteppingSeesIt) {
  const int64_t count = 7 * Machine::kStepsPerSecond + 3;
  // The count's steps and those the f·2 procedure counts in the middle of it.
  const int64_t end = (count + 3 * Machine::kStepsPerSecond + 7) * kStep;
  // Looks on and between step boundaries, inside the counting procedure, at the count's end.
  const std::vector<int64_t> looks = {0,           kStep * 10,     kStep * 10 + 1,
                                      999'999'999, 3'500'000'000,  end - kStep - 1,
                                      end - kStep, end - kStep + 1, end - 1,
                                      end};
  const Seen jumps = CountWithEvents(false, count, looks);
  const Seen steps = CountWithEvents(true, count, looks);
  EXPECT_EQ(jumps, steps);
  EXPECT_EQ(jumps.end, end);
  // Step by step, by hand: a look at t comes at the first step at or after t.
  auto at = [](int64_t t) { return (t + kStep - 1) / kStep * kStep; };
  auto has = [&](const std::string& e) {
    return std::find(jumps.events.begin(), jumps.events.end(), e) != jumps.events.end();
  };
  EXPECT_TRUE(has("f1 " + std::to_string(at(1234567))));
  EXPECT_TRUE(has("look@" + std::to_string(end - kStep + 1) + " " + std::to_string(end)));
  EXPECT_TRUE(has("look@" + std::to_string(end - kStep - 1) + " " + std::to_string(end - kStep)));
  EXPECT_TRUE(has("f2 from " + std::to_string(at(2 * Machine::kNanosPerSecond + 1))));
}

TEST(CountedWaits, ATrapQueuedBeforeTheCountRunsAtItsFirstStep) {
  for (bool stepping : {false, true}) {
    Machine m;
    pc98::MachineScope scope(m);
    m.SetStepping(stepping);
    int64_t ranAt = -1;
    m.ArmTrap(pc98::kKeyUp, [&] { ranAt = m.Now(); });
    m.TrapOn(pc98::kKeyUp);
    m.PushKey({pc98::kKeyUp});
    const int64_t start = m.Now();
    m.CountSteps(4000);
    EXPECT_EQ(ranAt, start + kStep) << "stepping " << stepping;
    EXPECT_EQ(m.Now(), start + 4000 * kStep);
  }
}

TEST(CountedWaits, KeyPollsJumpToTheKeyAndReadItWhereSteppingWould) {
  for (bool stepping : {false, true}) {
    tile9test::ScriptedHost host;
    host.KeyAt(5 * Machine::kNanosPerSecond + 3, {'x'});
    Machine m(&host);
    pc98::MachineScope scope(m);
    m.SetStepping(stepping);
    m.SetNextSync(0);
    int key = pc98::kKeyNone;
    while (key == pc98::kKeyNone) {
      key = pc98::InKey();
    }
    EXPECT_EQ(key, 'x');
    // Pushed at the first step after 5 s, read by the poll after that one.
    EXPECT_EQ(m.Now(), 5 * Machine::kNanosPerSecond + 2 * kStep) << "stepping " << stepping;
  }
}

TEST(CountedWaits, PollsWithAnOperationBetweenThemStepAsTheyCome) {
  // A loop that does more than poll (a fall step's drawing between its key reads) must not
  // jump: each pass costs its two steps, with jumps allowed or not.
  int64_t passes[2] = {0, 0};
  int64_t ends[2] = {0, 0};
  for (bool stepping : {false, true}) {
    tile9test::ScriptedHost host;
    host.KeyAt(Machine::kNanosPerSecond + 3, {'x'});
    Machine m(&host);
    pc98::MachineScope scope(m);
    m.SetStepping(stepping);
    m.SetNextSync(0);
    while (pc98::InKey() == pc98::kKeyNone) {
      pc98::Line(0, 0, 10, 10, 7);
      ++passes[stepping];
    }
    ends[stepping] = m.Now();
  }
  EXPECT_EQ(passes[0], passes[1]);
  EXPECT_EQ(ends[0], ends[1]);
}

}  // namespace counted_waits

}  // namespace

namespace {

// A timer procedure that prints elsewhere, as the race game's tick does.
void PrintElsewhere() {
  pc98::Locate(9, 23);
  pc98::Print("tick", false);
}

TEST(TextOperations, PositionedPrintsAreOneStepAndATickDueInsideRunsAfterThem) {
  Machine m;
  pc98::MachineScope scope(m);
  pc98::PrintAt(3, 5, "line");
  pc98::PrintAtInColour(4, 1, "x", 14, 7);
  EXPECT_EQ(m.Now(), 2 * Machine::kStepNanos);
  EXPECT_EQ(m.Text().RowText(3).substr(0, 8), "    line");
  EXPECT_EQ(m.Text().Row(), 5) << "with a line feed by default";

  m.SetTimer(1, PrintElsewhere);
  m.TimerOn();
  const int64_t due = m.Now() + Machine::kNanosPerSecond;
  while (m.Now() < due - Machine::kStepNanos) m.Step();
  EXPECT_EQ(m.Text().Cell(9, 23).ch, 0u);
  // The tick falls due with this operation's step: it must not land between its parts.
  pc98::PrintAtInColour(2, 12, "title", 14, 7, false);
  EXPECT_EQ(m.Text().RowText(2), std::string(11, ' ') + "title" + std::string(64, ' '));
  EXPECT_EQ(m.Text().Cell(2, 12).fg, 14);
  EXPECT_EQ(m.Text().Cell(9, 23).ch, U't') << "the tick ran after the print";
  EXPECT_EQ(m.Text().Cell(9, 23).fg, 7) << "the colour was back to 7 before the tick";
  EXPECT_EQ(m.Text().Colour(), 7);
}

}  // namespace

namespace {

// The host's view of an idle moment: whether the machine says it idles, and when the timer
// is due, at every sync.
TEST(Host, SeesTheIdleMomentsAndWhenTheTimerIsDue) {
  tile9test::ScriptedHost host;
  struct Look {
    bool idling;
    int64_t timerDue;
  };
  std::vector<Look> looks;
  const auto look = [&](Machine& m) { looks.push_back({m.Idling(), m.TimerDue()}); };
  host.At(0, look).At(3 * Machine::kStepNanos, look);
  Machine m(&host);
  pc98::MachineScope scope(m);
  m.SetNextSync(0);
  m.SetTimer(2, [] {});
  m.Step();      // a counting step: not idle, the timer off
  m.TimerOn();   // at 1 step: due 2 s later
  m.Idle();      // idle, up to the next sync at 3 steps
  ASSERT_EQ(looks.size(), 2u);
  EXPECT_FALSE(looks[0].idling);
  EXPECT_EQ(looks[0].timerDue, Machine::kNever);
  EXPECT_TRUE(looks[1].idling);
  EXPECT_EQ(looks[1].timerDue, Machine::kStepNanos + 2 * Machine::kNanosPerSecond);
  EXPECT_FALSE(m.Idling());  // only while the host is called from the idle moment
}

}  // namespace
