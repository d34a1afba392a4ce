// The race game's drawing steps on a machine of their own: the opening board, the runners' bars
// (the child's clipped left of the track, also far below its start), the computer's problem
// line and the texts of the board with their colours; and the runners' positions held within
// their 16 bits.
#include "race/race_screen.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>

#include "drawing/digit_glyphs.h"
#include "platform/machine.h"
#include "platform/pc98.h"
#include "race/race_state.h"
#include "race_frames.h"

namespace {

using tile9test::Frame;
using tile9test::RaceBoard;
using tile9test::SameFrame;

constexpr int16_t kLowest = std::numeric_limits<int16_t>::min();

class RaceScreenTest : public testing::Test {
 protected:
  const uint8_t* Pixels() const { return machine_.Graphics().Pixels(); }
  std::string Row(int row) const { return machine_.Text().RowText(row); }
  // The cells from `col` on hold `text` in `colour` (blanks in any colour).
  testing::AssertionResult TextAt(int row, int col, const std::string& text, int colour) const {
    int c = col;
    for (char32_t ch : pc98::DecodeUtf8(text)) {
      const pc98::TextCell& cell = machine_.Text().Cell(row, c);
      const char32_t shown = cell.ch == 0 ? U' ' : cell.ch;
      if (shown != ch || (ch != U' ' && cell.fg != colour)) {
        return testing::AssertionFailure() << "row " << row << " is '" << Row(row) << "', column "
                                           << c << " in colour " << int{cell.fg};
      }
      c += pc98::CharColumns(ch);
    }
    return testing::AssertionSuccess();
  }
  // Nothing but blanks in row `row` from column `from` on.
  bool BlankFrom(int row, int from) const {
    for (int c = from; c <= 80; ++c) {
      if (machine_.Text().Cell(row, c).ch != 0 && machine_.Text().Cell(row, c).ch != U' ')
        return false;
    }
    return true;
  }

  pc98::Machine machine_;
  pc98::MachineScope scope_{machine_};
};

TEST_F(RaceScreenTest, OpeningBoardHasBothStartCellsGoalsTracksAndEmptyProblemAreas) {
  pc98::Locate(5, 5);
  pc98::Print("old text");
  tile9::DrawOpeningScreen();
  EXPECT_TRUE(SameFrame(Pixels(), RaceBoard(1, 1)));
  EXPECT_TRUE(TextAt(7, 18, "コンピューターへの　もんだい", 7));
  EXPECT_TRUE(TextAt(14, 18, "あなたへの　もんだい", 7));
  const char* const start[] = {"ｽ", "ﾀ", "I", "ﾄ"};
  for (int i = 0; i < 4; ++i) EXPECT_TRUE(TextAt(8 + i, 2, start[i], 7)) << i;
  const char* const goal[] = {"ｺﾞ", "I", "ﾙ"};
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(TextAt(8 + i, 79, goal[i], 7)) << i;
  EXPECT_TRUE(BlankFrom(11, 3)) << "the goal is written in three rows";
  EXPECT_TRUE(BlankFrom(5, 1)) << "the opening clears the screen first";
}

TEST_F(RaceScreenTest, BoardTextsTakeTheColourInEffect) {
  pc98::Colour(14);
  tile9::DrawRaceScreen();
  EXPECT_TRUE(TextAt(7, 18, "コンピューターへの　もんだい", 14));
  EXPECT_TRUE(TextAt(10, 79, "ﾙ", 14));
}

struct BarCase {
  const char* name;
  int16_t pos;
  int paintedCells;  // cells 0 to paintedCells - 1 show the bar afterwards
};

void PrintTo(const BarCase& c, std::ostream* os) { *os << c.name; }

class ChildBarTest : public RaceScreenTest, public testing::WithParamInterface<BarCase> {};

TEST_P(ChildBarTest, ShowsOnlyOnTheTrackAndNothingLeftOfIt) {
  const BarCase& c = GetParam();
  tile9::DrawOpeningScreen();
  tile9::DrawChildStep(c.pos);
  tile9::DrawTrackCells();
  EXPECT_TRUE(SameFrame(Pixels(), RaceBoard(1, c.paintedCells)));
}

INSTANTIATE_TEST_SUITE_P(
    Positions, ChildBarTest,
    testing::Values(BarCase{"FirstStepFromTheStart", 0, 2}, BarCase{"OneCellBehind", -1, 1},
                    BarCase{"TwoCellsBehind", -2, 1}, BarCase{"FarBehind", -3000, 1},
                    BarCase{"AtTheLowestPosition", kLowest, 1},
                    BarCase{"JustAboveTheLowest", kLowest + 1, 1}),
    [](const testing::TestParamInfo<BarCase>& info) { return std::string(info.param.name); });

TEST_F(RaceScreenTest, ChildBarBehindTheStartPutsTheBackgroundBackLeftOfTheTrack) {
  tile9::DrawOpeningScreen();
  // Paint left of the track first: the step must restore the blue there, not merely skip it.
  pc98::FilledBox(0, 181, 9, 196, 12);
  tile9::DrawChildStep(-1);
  tile9::DrawTrackCells();
  EXPECT_TRUE(SameFrame(Pixels(), RaceBoard(1, 1)));
}

TEST_F(RaceScreenTest, ComputerStepsPaintTwoCellsEachUpToTheGoalWhichStaysCyan) {
  tile9::DrawOpeningScreen();
  for (int16_t pos = 0; pos < 40; pos += 2) {
    tile9::DrawComputerStep(pos);
    tile9::DrawTrackCells();
    ASSERT_TRUE(SameFrame(Pixels(), RaceBoard(pos + 2, 1))) << "after the step from " << pos;
  }
}

TEST_F(RaceScreenTest, RedrawingTheBoardWipesTheProblemAreasButKeepsBarsAndComputerLine) {
  const tile9::LoadedDigitGlyphs glyphs = tile9::LoadDigitGlyphs(tile9::DigitGlyphVariantB);
  tile9::DrawOpeningScreen();
  tile9::DrawComputerStep(0);
  tile9::DrawChildStep(0);
  tile9::DrawTrackCells();
  tile9::ShowComputerProblem(7, 3);
  tile9::DrawChildProblem(8, 6);
  tile9::DrawDigit(2, 500, 250, 2, 2);
  pc98::FilledBox(170, 120, 290, 150, 2);  // anything in the computer's area
  tile9::DrawRaceScreen();
  tile9::DrawTrackCells();
  EXPECT_TRUE(SameFrame(Pixels(), RaceBoard(2, 2)));
  EXPECT_TRUE(TextAt(9, 23, " 7 - 3 =", 7));
}

TEST_F(RaceScreenTest, ChildProblemIsBothDigitsOfVariantBAndTheSigns) {
  std::vector<uint8_t> drawn;
  {
    // One digit table at a time: B is released before A is loaded below.
    const tile9::LoadedDigitGlyphs glyphs = tile9::LoadDigitGlyphs(tile9::DigitGlyphVariantB);
    tile9::DrawOpeningScreen();
    tile9::DrawChildProblem(6, 6);
    drawn.assign(Pixels(), Pixels() + 640 * 400);

    // The same picture from the kit: the board, then the two digits and both signs in red.
    pc98::Machine kit;
    {
      pc98::MachineScope scope(kit);
      tile9::DrawOpeningScreen();
      tile9::DrawDigit(6, 100, 250, 2, 2);
      tile9::DrawDigit(6, 300, 250, 2, 2);
      pc98::FilledBox(215, 295, 265, 297, 2);
      pc98::FilledBox(410, 285, 460, 287, 2);
      pc98::FilledBox(410, 305, 460, 307, 2);
    }
    EXPECT_EQ(drawn,
              std::vector<uint8_t>(kit.Graphics().Pixels(), kit.Graphics().Pixels() + 640 * 400));
  }
  // Variant A's six, with its rounded hook, gives another picture.
  pc98::Machine other;
  {
    pc98::MachineScope scope(other);
    const tile9::LoadedDigitGlyphs a = tile9::LoadDigitGlyphs(tile9::DigitGlyphVariantA);
    tile9::DrawOpeningScreen();
    tile9::DrawChildProblem(6, 6);
  }
  EXPECT_NE(drawn,
            std::vector<uint8_t>(other.Graphics().Pixels(), other.Graphics().Pixels() + 640 * 400));
}

TEST_F(RaceScreenTest, ComputerLineProblemInColumns23To30AnswerIn31To33) {
  tile9::ShowComputerProblem(7, 3);
  EXPECT_TRUE(TextAt(9, 23, " 7 - 3 =", 7));
  tile9::ShowComputerAnswer(4);
  EXPECT_TRUE(TextAt(9, 23, " 7 - 3 = 4 ", 7));
  EXPECT_TRUE(BlankFrom(9, 34));
  // The next problem blanks the answer; a problem of 0 - 0 has the same columns.
  tile9::ShowComputerProblem(0, 0);
  EXPECT_TRUE(TextAt(9, 23, " 0 - 0 =", 7));
  EXPECT_TRUE(BlankFrom(9, 31));
}

TEST(RacePositions, MovesStayWithinSixteenBits) {
  struct Case {
    int16_t pos;
    int cells;
    int16_t moved;
  };
  const Case cases[] = {
      {-2, 2, 0},
      {-2, -1, -3},
      {38, 2, 40},
      {kLowest, -1, kLowest},
      {kLowest + 1, -1, kLowest},
      {kLowest, 2, kLowest + 2},
      {32767, 2, 32767},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(tile9::MovedBy(c.pos, c.cells), c.moved) << c.pos << " by " << c.cells;
  }
}

}  // namespace
