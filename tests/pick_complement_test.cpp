// The complement exercises' question draw, over every second of the minute and every number the
// draw before may have left, against the generator's own digits.
#include "complement/pick_complement.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "complement/complement_state.h"
#include "platform/machine.h"

namespace {

using tile9::PreviousSlideCount;
using tile9::SlideCount;

// What a pick must make of the digits floor(R * 5) drawn after its reseed: the first digit that
// is neither 0 nor the digit drawn before it, the first being compared with `previous`. Returns
// that digit, how many digits were drawn and the first of them.
struct Expected {
  int number = 0;
  int draws = 0;
  int first = -1;
};

Expected FirstNewNonZero(pc98::Machine& generator, int previous) {
  Expected e;
  for (int before = previous;;) {
    const int digit = static_cast<int>(std::floor(generator.Rnd() * 5));
    if (e.draws++ == 0) e.first = digit;
    if (digit != 0 && digit != before) {
      e.number = digit;
      return e;
    }
    before = digit;
  }
}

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
      const Expected want = FirstNewNonZero(twin, previous);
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
