// The large digits: loading the table into the exercise's arrays, the walk over a digit's rows,
// and every digit of both tables drawn solid through the platform.
#include "drawing/digit_glyphs.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "drawing_frames.h"
#include "platform/graphics.h"
#include "platform/machine.h"

namespace {

using namespace tile9;
using tile9test::ExtentOf;
using tile9test::Frame;

class DigitGlyphsTest : public ::testing::Test {
 protected:
  const uint8_t* Pixels() const { return machine.Graphics().Pixels(); }
  std::string State() const {
    pc98::StateWriter out;
    machine.WriteState(out);
    return out.Json();
  }
  std::vector<uint8_t> Draw(const DigitGlyphTable& table, int digit, float x, float y) {
    machine.Graphics().Clear();
    const LoadedDigitGlyphs glyphs = LoadDigitGlyphs(table);
    DrawDigit(digit, x, y, 2, 2);
    return tile9test::PlaneCopy(machine.Graphics());
  }

  pc98::Machine machine;
  pc98::MachineScope scope{machine};
};

TEST_F(DigitGlyphsTest, LoadsEveryFieldDigitMajorAndReleasesAtTheOwnersEnd) {
  // Every value distinct, so a swapped field or a transposed index shows.
  DigitGlyphTable table{};
  for (int i = 0; i < kGlyphDigits * kGlyphRowsPerDigit; ++i) {
    const float v = i * 6.0f;
    table[i] = {v, v + 1, v + 2, v + 3, v + 4, v + 5};
  }
  EXPECT_FALSE(DigitGlyphsLoaded());
  {
    const LoadedDigitGlyphs glyphs = LoadDigitGlyphs(table);
    EXPECT_TRUE(DigitGlyphsLoaded());
    const DigitGlyphArrays& a = glyphs.Arrays();
    for (int d = 0; d < kGlyphDigits; ++d) {
      for (int r = 0; r < kGlyphRowsPerDigit; ++r) {
        const float v = (d * kGlyphRowsPerDigit + r) * 6.0f;
        ASSERT_EQ(std::vector({a.GlyphKind[d][r], a.P1[d][r], a.P2[d][r], a.P3[d][r], a.P4[d][r],
                               a.P5[d][r]}),
                  std::vector({v, v + 1, v + 2, v + 3, v + 4, v + 5}))
            << "digit " << d << " row " << r;
      }
    }
  }
  EXPECT_FALSE(DigitGlyphsLoaded());
}

TEST_F(DigitGlyphsTest, StateDumpNamesTheLoadedTableUntilItIsReleased) {
  {
    const LoadedDigitGlyphs glyphs = LoadDigitGlyphs(DigitGlyphVariantB);
    EXPECT_NE(State().find("\"DigitGlyphTable\":\"DigitGlyphVariantB\""), std::string::npos)
        << State();
  }
  EXPECT_EQ(State().find("DigitGlyphTable"), std::string::npos) << State();
}

TEST_F(DigitGlyphsTest, ReleasedWhenTheExerciseUnwinds) {
  struct Unwind {};
  try {
    const LoadedDigitGlyphs glyphs = LoadDigitGlyphs(DigitGlyphVariantA);
    throw Unwind{};
  } catch (const Unwind&) {
  }
  EXPECT_FALSE(DigitGlyphsLoaded());
  EXPECT_EQ(State().find("DigitGlyphTable"), std::string::npos) << State();
}

// Digit 3's rows (stored at 27-35) exercise each kind; origin (20, 30), scale 2.
TEST_F(DigitGlyphsTest, WalksTheRowsByKindAndStopsAtTheFirstZeroRow) {
  DigitGlyphTable table{};
  GlyphRow* three = &table[3 * kGlyphRowsPerDigit];
  three[0] = {2, 0, 0, 10, 0, 0};       // line (20, 30)-(40, 30)
  three[1] = {2, 0, 5, 10, 10, 2};      // P5 neither 0 nor 1: nothing
  three[2] = {7, 0, 12, 10, 15, 1};     // unknown kind: nothing, the walk goes on
  three[3] = {2, 0, 20, 5, 25, 1};      // filled box (20, 70)-(30, 80)
  three[4] = {1, 20, 20, 5, 3.14f, 0};  // arc centre (60, 70), radius 10, lower half
  three[5] = {0, 0, 0, 0, 0, 0};        // end
  three[6] = {2, 0, 40, 30, 50, 1};     // after the end: never drawn
  table[4 * kGlyphRowsPerDigit] = {2, 0, 40, 30, 50, 1};  // digit 4: not drawn for a 3
  const std::vector<uint8_t> px = Draw(table, 3, 20, 30);
  auto at = [&](int x, int y) { return int{px[y * tile9test::kFrameW + x]}; };

  EXPECT_EQ(at(20, 30), 2);
  EXPECT_EQ(at(40, 30), 2);
  EXPECT_EQ(at(25, 45), 0) << "a kind 2 row with P5 = 2 drew";
  EXPECT_EQ(at(30, 57), 0) << "the unknown kind drew";
  EXPECT_EQ(at(25, 75), 2);
  EXPECT_EQ(at(30, 80), 2);
  EXPECT_EQ(at(60, 80), 2) << "lower half of the arc missing";
  EXPECT_EQ(at(60, 60), 0) << "an arc from 3.14 to 0 must be the lower half";
  EXPECT_EQ(at(40, 120), 0) << "a row after the zero row drew";
  const tile9test::Extent drawn = ExtentOf(px.data(), 2);
  EXPECT_EQ(drawn, (tile9test::Extent{20, 70, 30, 80}));
}

TEST_F(DigitGlyphsTest, EightAtTheMinuendPlaceSpansItsCell) {
  const std::vector<uint8_t> px = Draw(DigitGlyphVariantA, 8, 100, 250);
  EXPECT_EQ(ExtentOf(px.data(), 2), (tile9test::Extent{104, 164, 250, 350}));
}

TEST_F(DigitGlyphsTest, VariantsDifferOnlyInTheSix) {
  for (int digit = 0; digit < kGlyphDigits; ++digit) {
    const bool same =
        Draw(DigitGlyphVariantA, digit, 300, 250) == Draw(DigitGlyphVariantB, digit, 300, 250);
    EXPECT_EQ(same, digit != 6) << "digit " << digit;
  }
}

// A digit is solid when each fill seed lies inside its outline, off the outline, and the part
// of the screen the seed reaches stays within the digit's cell: the finished digit is then its
// outline with exactly those regions painted.
class DigitSolidTest
    : public DigitGlyphsTest,
      public ::testing::WithParamInterface<std::pair<const DigitGlyphTable*, int>> {};

TEST_P(DigitSolidTest, FillReachesTheInsideAndNothingLeaks) {
  const auto [variant, digit] = GetParam();
  constexpr float kX = 100, kY = 250, kScale = 2;
  constexpr int kLeft = 104, kRight = 170, kTop = 250, kBottom = 350;  // the digit's cell

  DigitGlyphTable outlineOnly = *variant;
  for (GlyphRow& row : outlineOnly) {
    if (row.kind == 3) row.kind = 9;  // skipped, the walk goes on
  }
  Frame outline;
  outline.px = Draw(outlineOnly, digit, kX, kY);
  Frame want = outline;

  const GlyphRow* rows = &(*variant)[digit * kGlyphRowsPerDigit];
  int fills = 0;
  for (int r = 0; r < kGlyphRowsPerDigit && rows[r].kind != 0; ++r) {
    if (rows[r].kind != 3) continue;
    ++fills;
    const int sx = pc98::RoundCoord(kX + rows[r].p1 * kScale);
    const int sy = pc98::RoundCoord(kY + rows[r].p2 * kScale);
    ASSERT_NE(outline.At(sx, sy), 2) << "the seed of row " << r << " lies on the outline";
    if (want.At(sx, sy) == 2) continue;  // in a region an earlier fill painted
    std::vector<std::pair<int, int>> stack{{sx, sy}};
    want.Set(sx, sy, 2);
    while (!stack.empty()) {
      const auto [x, y] = stack.back();
      stack.pop_back();
      ASSERT_TRUE(x >= kLeft && x <= kRight && y >= kTop && y <= kBottom)
          << "the fill of row " << r << " leaks out of the outline at (" << x << ", " << y << ")";
      for (const auto& [nx, ny] : {std::pair{x + 1, y}, {x - 1, y}, {x, y + 1}, {x, y - 1}}) {
        if (want.At(nx, ny) == 2) continue;
        want.Set(nx, ny, 2);
        stack.emplace_back(nx, ny);
      }
    }
  }
  ASSERT_GT(fills, 0);
  EXPECT_TRUE(tile9test::SameFrame(Draw(*variant, digit, kX, kY), want));
}

std::vector<std::pair<const DigitGlyphTable*, int>> EveryDigitOfBothTables() {
  std::vector<std::pair<const DigitGlyphTable*, int>> cases;
  for (const DigitGlyphTable* t : {&DigitGlyphVariantA, &DigitGlyphVariantB}) {
    for (int d = 0; d < kGlyphDigits; ++d) cases.emplace_back(t, d);
  }
  return cases;
}

INSTANTIATE_TEST_SUITE_P(BothTables, DigitSolidTest, ::testing::ValuesIn(EveryDigitOfBothTables()),
                         [](const auto& info) {
                           std::string name = info.param.first == &DigitGlyphVariantA ? "A" : "B";
                           name += static_cast<char>('0' + info.param.second);
                           return name;
                         });

}  // namespace
