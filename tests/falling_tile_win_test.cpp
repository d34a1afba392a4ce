// The falling-tile game on a machine of its own, played by a host that steers every bar onto
// its friend: the sixteenth hit, the three firework shows and the screen each one leaves, and
// the game's traps, digits and state gone however the game ends.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "drawing/digit_glyphs.h"
#include "fallgame/fall_delay.h"
#include "fallgame/fall_state.h"
#include "fallgame/fallgame.h"
#include "flow_checks.h"
#include "platform/machine.h"
#include "platform/pc98.h"
#include "kit/timing.h"

namespace {

using pc98::Machine;

// The centre pixel of the last spark each show wipes (second set, 130 pixels, 335 degrees):
// it turns black with the show's last drawing.
struct Point {
  int x, y;
};
Point LastSpark(float cx, float cy) {
  const float t = 335 * 3.14159f / 180;
  return {static_cast<int>(std::nearbyint(130 * std::cos(t) + cx)),
          static_cast<int>(std::nearbyint(cy - 130 * std::sin(t)))};
}

// What the screen holds at the end of a show.
struct ShowEnd {
  double time = 0;
  size_t black = 0, yellow = 0, other = 0;
  bool textEmpty = false;
};

// Presses a key at the start screen, then steers every bar onto its friend with the cursor
// keys, one key a step; after the sixteenth hit records the screen at the end of each show.
// Throws ProgramEnd once virtual time passes `end`.
class Player final : public pc98::Host {
 public:
  explicit Player(double end = 1e9) : end_(end) {}

  void Sync(Machine& m) override {
    if (m.Seconds() > end_) throw pc98::ProgramEnd{};
    m.SetNextSync(m.Now() + Machine::kStepNanos);
    if (!started_) {
      m.PushKey({' '});
      started_ = true;
    }
    if (m.TrapIsOn(pc98::kKeyLeft) && tile9::FallStep < 33 && !m.InputPending()) {
      const int target = tile9::FriendColumn();
      if (tile9::BarColumn != target) {
        m.PushKey({tile9::BarColumn > target ? pc98::kKeyLeft : pc98::kKeyRight});
      }
    }
    if (shows_.size() < 3 && showsStarted_ > shows_.size()) Watch(m);
  }

  // Called with the log's lines: the first and the third show start with mode 2 and a clear
  // (the game's own start selects mode 2 once before), the second follows the first's end.
  void Log(Machine& m, const std::string& line) {
    if (line == "mode 2" && ++modes_ > 1) {
      clearing_ = true;
      if (modes_ == 2) firstShow_ = m.Seconds();
    }
    if (line == "cls" && clearing_) {
      clearing_ = false;
      ++showsStarted_;
      lastColour_ = -1;
      // An ESC during the shows: nothing reads it, nothing ends them early.
      if (showsStarted_ == 1) m.PushKey({pc98::kKeyEsc});
    }
    if (line == "beep") lastBeep_ = m.Seconds();
  }

  const std::vector<ShowEnd>& Shows() const { return shows_; }
  double FirstShow() const { return firstShow_; }
  double LastBeep() const { return lastBeep_; }

 private:
  void Watch(Machine& m) {
    const bool second = shows_.size() == 1;
    const Point p = second ? LastSpark(350, 180) : LastSpark(150, 200);
    const int colour = m.Graphics().At(p.x, p.y);
    if (lastColour_ > 0 && colour == 0) {
      ShowEnd end;
      end.time = m.Seconds();
      for (int i = 0; i < pc98::GraphicsPlane::kWidth * pc98::GraphicsPlane::kHeight; ++i) {
        const int c = m.Graphics().Pixels()[i];
        ++(c == 0 ? end.black : c == 6 ? end.yellow : end.other);
      }
      end.textEmpty = m.Text().Dump().find_first_not_of(" \n") == std::string::npos;
      shows_.push_back(end);
      lastColour_ = -1;
      // The second show follows the first without a mode of its own.
      if (shows_.size() == 1) ++showsStarted_;
      return;
    }
    lastColour_ = colour;
  }

  double end_;
  bool started_ = false;
  int modes_ = 0;
  bool clearing_ = false;
  size_t showsStarted_ = 0;
  int lastColour_ = -1;
  std::vector<ShowEnd> shows_;
  double firstShow_ = 0, lastBeep_ = 0;
};

class FallingTileWin : public ::testing::Test {
 protected:
  void TearDown() override {
    tile9::ResetTiming();
    tile9::FallDelay = 0;
  }
};

TEST_F(FallingTileWin, TheSixteenthHitPlaysThreeShowsEachEndingOnItsOwnScreen) {
  Player player;
  Machine machine(&player);
  pc98::MachineScope scope(machine);
  machine.SetLogger([&](int64_t, const std::string& line) { player.Log(machine, line); });
  machine.SetNextSync(0);
  tile9::FallingTileGame();

  EXPECT_EQ(tile9::Hits, 16);
  // The shows begin after the sixteenth fanfare's last pause, the interval and the erasing.
  EXPECT_NEAR(player.FirstShow() - player.LastBeep(),
              (301 + 5.0 * tile9::LoopsPerSecond + 1 + 2) / Machine::kStepsPerSecond, 0.002);
  const std::vector<ShowEnd>& shows = player.Shows();
  ASSERT_EQ(shows.size(), 3u);
  constexpr size_t kAll = 640 * 400;
  // The first and the last show leave the screen black and the text plane empty.
  for (size_t i : {size_t{0}, size_t{2}}) {
    EXPECT_EQ(shows[i].black, kAll) << "show " << i + 1;
    EXPECT_TRUE(shows[i].textEmpty) << "show " << i + 1;
  }
  // The second leaves its thin yellow rings on the black.
  EXPECT_GT(shows[1].yellow, 0u);
  EXPECT_EQ(shows[1].other, 0u);
  EXPECT_EQ(shows[1].black + shows[1].yellow, kAll);
  EXPECT_TRUE(shows[1].textEmpty);
  for (size_t i = 1; i < 3; ++i) {
    EXPECT_NEAR(shows[i].time - shows[i - 1].time, 2.8, 0.3) << "a show of about three seconds";
  }

  // The game has cleared up: screen, traps, digits; the ESC waits for the menu.
  EXPECT_EQ(machine.Text().Dump().find_first_not_of(" \n"), std::string::npos);
  pc98::KeyEvent key;
  ASSERT_TRUE(machine.ReadKey(key));
  EXPECT_EQ(key.code, pc98::kKeyEsc);
  EXPECT_FALSE(machine.AnyTrapOn());
  EXPECT_FALSE(tile9::DigitGlyphsLoaded());
}

// Ending the program anywhere in the game unwinds through its guards without a second throw and
// leaves no trap, digit table or state report: in the calibration, at the start screen, in a
// fall, in a landing's interval, in the next fall, and (with the bars steered) in the first and
// the second firework show.
TEST_F(FallingTileWin, ProgramEndAnywhereReleasesTrapsDigitsAndStateReport) {
  for (double end : {0.5, 2.5, 6.0, 10.0, 14.0, 60.0}) {
    tile9test::ExpectProgramEndLeavesNothing(tile9::FallingTileGame, ' ', end, "Hits");
  }
  for (double end : {163.0, 166.0}) {
    SCOPED_TRACE(end);
    Player player(end);
    Machine machine(&player);
    pc98::MachineScope scope(machine);
    machine.SetNextSync(0);
    EXPECT_THROW(tile9::FallingTileGame(), pc98::ProgramEnd);
    EXPECT_GT(tile9::Hits, 15) << "not in the shows";
    tile9::ResetTiming();
    EXPECT_FALSE(tile9::DigitGlyphsLoaded());
    EXPECT_FALSE(machine.AnyTrapOn());
    pc98::StateWriter out;
    machine.WriteState(out);
    EXPECT_EQ(out.Json().find("Hits"), std::string::npos) << out.Json();
  }
}

}  // namespace
