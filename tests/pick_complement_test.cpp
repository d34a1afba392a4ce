// The complement exercises' question draw, over every second of the minute and every number the
// draw before may have left, against the generator's own digits.
#include "complement/pick_complement.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "complement/complement_state.h"
#include "complement_checks.h"
#include "platform/machine.h"

namespace {

using tile9::PreviousSlideCount;
using tile9::SlideCount;

TEST(PickComplement, TakesTheFirstNonZeroDigitThatDiffersFromTheOneDrawnBefore) {
  int repeatsAfterZero = 0, repeatsPassedOver = 0;
  for (const int previous : {100, 0, 1, 2, 3, 4}) {
    for (int second = 0; second < 60; ++second) {
      SCOPED_TRACE("previous " + std::to_string(previous) + ", second " + std::to_string(second));
      pc98::Machine program, twin;
      pc98::MachineScope scope(program);
      // The clock at 10:00:SS, SS being the second.
      program.SetClockStart(10 * 3600 + second);
      // Both generators stand where a run's earlier picks may have left them.
      for (int i = 0; i < second; ++i) program.Rnd(), twin.Rnd();
      PreviousSlideCount = static_cast<int16_t>(previous);
      tile9::PickComplementNumber();

      twin.Randomize(second);
      const tile9test::PickOfDigits want = tile9test::FirstNewNonZero(twin, previous);
      EXPECT_EQ(SlideCount, want.number);
      EXPECT_EQ(PreviousSlideCount, want.number);
      EXPECT_EQ(program.RandomState(), twin.RandomState()) << "other than " << want.draws
                                                           << " draws";
      if (SlideCount == previous) ++repeatsAfterZero;
      if (want.first == previous) ++repeatsPassedOver;
    }
  }
  // The table holds the cases that matter: the previous number coming again after a 0, and the
  // previous number drawn at once and passed over.
  EXPECT_GT(repeatsAfterZero, 0);
  EXPECT_GT(repeatsPassedOver, 0);
}

}  // namespace
