/*
 * Draws random digits until they fit the rule of the drill, looked up in a table of three tests
 * per kind. The minuend is settled first, then the subtrahend against it, and last the pair as a
 * whole. The results go into the shared problem variables, which hold a usable problem only after
 * GoOn.
 */
#include "drills/pick_subtraction.h"

#include <cmath>
#include <cstdint>
#include <iterator>

#include "drills/subtraction_state.h"
#include "platform/pc98.h"

namespace tile9 {

namespace {

// The three tests of one drill's rule.
struct QuestionRule {
  const char* name;
  bool (*minuendOk)(int m);
  bool (*subtrahendOk)(int m, int s);
  bool (*pairOk)(int m, int s);
};

bool Any(int, int) { return true; }

// Indexed by SubtractionDrillKind.
constexpr QuestionRule kRules[] = {
    {"UpTo9", [](int m) { return m != 0; }, [](int m, int s) { return s <= m; }, Any},
    {"NineMinusTwo", [](int m) { return m > 5; }, [](int m, int s) { return m - s >= 5; }, Any},
    {"NineMinusSeven", [](int m) { return m > 5; },
     [](int m, int s) { return m - s >= 0 && m - s < 5; }, [](int, int s) { return s >= 5; }},
    {"SevenMinusThree", [](int m) { return m > 5; },
     [](int m, int s) { return m - s > 0 && m - s < 5; }, [](int, int s) { return s < 5; }},
    {"AllTypes", [](int m) { return m > 6 && m != 0; }, [](int m, int s) { return s <= m; }, Any},
};

// Catches a missing or extra row, but not rows out of the enum's order.
static_assert(std::size(kRules) == static_cast<int>(SubtractionDrillKind::AllTypes) + 1);

const QuestionRule& RuleOf(SubtractionDrillKind kind) { return kRules[static_cast<int>(kind)]; }

// floor(R * 10): 0 to 9.
int16_t DrawOneDigit() { return static_cast<int16_t>(std::floor(pc98::Rnd() * 10)); }

}  // namespace

PickOutcome PickSubtraction(SubtractionDrillKind kind) {
  const QuestionRule& rule = RuleOf(kind);
  for (;;) {
    Minuend = DrawOneDigit();
    // Drawing 3 twice running restarts even in a drill that rejects 3. Subtrahend still has its
    // old value here.
    if (Minuend == PreviousMinuend) return PickOutcome::Restart;
    // Recorded before the minuend test, so a rejected minuend also counts as the last one.
    PreviousMinuend = Minuend;
    if (Minuend <= 9 && rule.minuendOk(Minuend)) break;
  }
  // Ends because each accepted minuend has at least one digit that fits.
  do {
    Subtrahend = DrawOneDigit();
  } while (!rule.subtrahendOk(Minuend, Subtrahend));
  // NineMinusSeven with minuend 7 lets 3 to 7 through the loop, then restarts on 3 and 4.
  return rule.pairOk(Minuend, Subtrahend) ? PickOutcome::GoOn : PickOutcome::Restart;
}

const char* SubtractionDrillKindName(SubtractionDrillKind kind) { return RuleOf(kind).name; }

}  // namespace tile9
