// The five question rules, driven through many reseeded question tops as the drill does.
#include "drills/pick_subtraction.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <set>
#include <utility>
#include <vector>

#include "drills/problem_class.h"
#include "drills/subtraction_state.h"
#include "platform/machine.h"
#include "platform/pc98.h"

namespace {

using namespace tile9;
using Problem = std::pair<int, int>;

// A second generator reseeded like the drill's: drawing until it stands where the drill's
// generator stands yields exactly the digits a call drew.
class GeneratorTwin {
 public:
  void Randomize(double seed) { twin_.Randomize(seed); }
  // Call it after both generators were reseeded alike. The state is compared before each draw, so
  // a call that drew nothing gives an empty list, and the twin ends at the drill's state, ready
  // for the next reseed. Without the limit below, two generators that never meet would hang the
  // test.
  std::vector<int> CatchUp(uint32_t state) {
    std::vector<int> digits;
    while (twin_.RandomState() != state) {
      digits.push_back(static_cast<int>(std::floor(twin_.Rnd() * 10)));
      if (digits.size() > 100000) {
        ADD_FAILURE() << "the generators parted";
        break;
      }
    }
    return digits;
  }

 private:
  pc98::Machine twin_;
};

// A reseed value after which a fresh generator's first draws are `digits`.
double SeedWhoseDrawsStartWith(const std::vector<int>& digits) {
  // Every seed is tried on a new machine, so draws made for one seed cannot affect the next. A
  // failed search is only recorded: the caller goes on with seed 0.
  for (int seed = 0; seed < 1000000; ++seed) {
    pc98::Machine probe;
    probe.Randomize(seed);
    bool match = true;
    for (int d : digits) match = match && static_cast<int>(std::floor(probe.Rnd() * 10)) == d;
    if (match) return seed;
  }
  ADD_FAILURE() << "no seed found";
  return 0;
}

// The predicate is asked only about minuends 1 to 9 and subtrahends 0 to the minuend. The count
// and the class totals are written out separately, so a slip in the predicate shows up against
// them.
struct KindCase {
  SubtractionDrillKind kind;
  const char* name;
  bool (*asks)(int a, int b);
  size_t count;
  std::map<ProblemClass, int> classes;
};

using PC = ProblemClass;

// The class counts of each kind add up to its problem count, as 9 + 15 + 10 + 14 + 6 = 54 for the
// first.
const KindCase kKinds[] = {
    {SubtractionDrillKind::UpTo9,
     "UpTo9",
     [](int a, int b) { return a >= 1 && b <= a; },
     54,
     {{PC::NothingTaken, 9},
      {PC::WithinFive, 15},
      {PC::KeepTheCan, 10},
      {PC::TakeTheCan, 14},
      {PC::BreakTheCan, 6}}},
    {SubtractionDrillKind::NineMinusTwo,
     "NineMinusTwo",
     [](int a, int b) { return a >= 6 && b <= a - 5; },
     14,
     {{PC::NothingTaken, 4}, {PC::KeepTheCan, 10}}},
    {SubtractionDrillKind::NineMinusSeven,
     "NineMinusSeven",
     [](int a, int b) { return a >= 6 && b >= 5 && b <= a; },
     14,
     {{PC::TakeTheCan, 14}}},
    {SubtractionDrillKind::SevenMinusThree,
     "SevenMinusThree",
     [](int a, int b) {
       // The pairs that take less than five but more than the minuend has above five: 7 - 3 has
       // only 2 there.
       return std::set<Problem>{{6, 2}, {6, 3}, {6, 4}, {7, 3}, {7, 4}, {8, 4}}.count({a, b}) > 0;
     },
     6,
     {{PC::BreakTheCan, 6}}},
    {SubtractionDrillKind::AllTypes,
     "AllTypes",
     [](int a, int b) { return a >= 7 && b <= a; },
     27,
     {{PC::NothingTaken, 3}, {PC::KeepTheCan, 9}, {PC::TakeTheCan, 12}, {PC::BreakTheCan, 3}}},
};

// GoogleTest finds this by argument type and prints the name in place of the struct's bytes.
void PrintTo(const KindCase& c, std::ostream* os) { *os << c.name; }

class PickSubtractionTest : public ::testing::Test {
 protected:
  // The variable outlives a test. 100 is no digit, so the first minuend drawn cannot count as a
  // repeat.
  void SetUp() override { PreviousMinuend = 100; }
  pc98::Machine machine;
  pc98::MachineScope scope{machine};
};

class ProblemSetTest : public PickSubtractionTest,
                       public ::testing::WithParamInterface<KindCase> {};

TEST_P(ProblemSetTest, ManyQuestionTopsReachExactlyTheKindsProblems) {
  const KindCase& c = GetParam();
  std::set<Problem> expected;
  for (int a = 1; a <= 9; ++a) {
    for (int b = 0; b <= a; ++b) {
      if (c.asks(a, b)) expected.insert({a, b});
    }
  }
  ASSERT_EQ(expected.size(), c.count);
  std::map<ProblemClass, int> classes;
  for (const Problem& p : expected) ++classes[ClassifyProblem(p.first, p.second)];
  EXPECT_EQ(classes, c.classes);

  GeneratorTwin twin;
  std::set<Problem> reached;
  int lastMinuend = -1;  // the question before, when no restart came between
  int directFollowers = 0;
  for (int question = 0; question < 20000; ++question) {
    const double seconds = (question * 7 + 13) % 60;  // the clock's seconds at each question top
    pc98::Randomize(seconds);
    twin.Randomize(seconds);
    // Read before the call, which overwrites it.
    const int previousAtEntry = PreviousMinuend;
    const PickOutcome outcome = PickSubtraction(c.kind);
    const std::vector<int> draws = twin.CatchUp(machine.RandomState());
    ASSERT_FALSE(draws.empty());
    if (draws[0] == previousAtEntry) {
      ASSERT_EQ(outcome, PickOutcome::Restart) << "a repeated minuend went on";
      ASSERT_EQ(draws.size(), 1u);
    }
    if (outcome == PickOutcome::Restart) {
      // A restart may leave another number in PreviousMinuend, so the same minuend may rightly be
      // asked twice. For SevenMinusThree, a 7, then a restart on 9, allows 7 again.
      lastMinuend = -1;
      continue;
    }
    ASSERT_TRUE(expected.count({Minuend, Subtrahend})) << Minuend << " - " << Subtrahend;
    ASSERT_EQ(draws.back(), Subtrahend);
    ASSERT_EQ(PreviousMinuend, Minuend);
    // Two draws are one minuend and one subtrahend. More may include a rejected minuend: after a
    // question with 8, the draws 3, 8, 1 can give 8 again.
    if (draws.size() == 2 && lastMinuend >= 0) {
      // Straight after the question before, with no minuend drawn between them.
      ++directFollowers;
      ASSERT_NE(Minuend, lastMinuend) << "two questions in a row with minuend " << Minuend;
    }
    reached.insert({Minuend, Subtrahend});
    lastMinuend = Minuend;
  }
  // The loop let no foreign problem in; equality also demands that none was missed.
  EXPECT_EQ(reached, expected);
  // Keeps the check on neighbouring questions from passing for lack of cases.
  EXPECT_GT(directFollowers, 100);
}

INSTANTIATE_TEST_SUITE_P(Kinds, ProblemSetTest, ::testing::ValuesIn(kKinds),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PickSubtractionTest, MinuendEqualToTheLastOneDrawnRestartsAtOnce) {
  for (const KindCase& c : kKinds) {
    SCOPED_TRACE(c.name);
    // The seed search assumes a generator not yet used, so each kind gets its own machine.
    pc98::Machine fresh;
    pc98::MachineScope inner(fresh);
    fresh.Randomize(SeedWhoseDrawsStartWith({7}));
    PreviousMinuend = 7;
    // No digit can be 42, so any subtrahend drawn would show.
    Subtrahend = 42;
    EXPECT_EQ(PickSubtraction(c.kind), PickOutcome::Restart);
    EXPECT_EQ(PreviousMinuend, 7);
    EXPECT_EQ(Subtrahend, 42) << "no subtrahend is drawn after a repeated minuend";
  }
}

TEST_F(PickSubtractionTest, SevenMinusThreeRestartsOnANine) {
  machine.Randomize(SeedWhoseDrawsStartWith({9}));
  EXPECT_EQ(PickSubtraction(SubtractionDrillKind::SevenMinusThree), PickOutcome::Restart);
  EXPECT_EQ(Minuend, 9);
  EXPECT_EQ(PreviousMinuend, 9);
  // The one subtrahend the subtrahend test lets through fails the pair test.
  EXPECT_GE(Subtrahend, 5);
  EXPECT_LE(Subtrahend, 8);
}

TEST_F(PickSubtractionTest, NineMinusTwoRestartsOnASecondThreeAfterARejectedThree) {
  GeneratorTwin twin;
  // The first 3 is below the kind's minuends but is still remembered, so the second counts as a
  // repeat.
  const double seed = SeedWhoseDrawsStartWith({3, 3});
  machine.Randomize(seed);
  twin.Randomize(seed);
  EXPECT_EQ(PickSubtraction(SubtractionDrillKind::NineMinusTwo), PickOutcome::Restart);
  EXPECT_EQ(PreviousMinuend, 3);
  EXPECT_EQ(twin.CatchUp(machine.RandomState()).size(), 2u) << "it drew on after the second 3";
}

TEST_F(PickSubtractionTest, NineMinusTwoDrawsAgainAfterARejectedMinuend) {
  // 3 is rejected, 8 differs from it, and 1 is within the 8 - 5 = 3 that may be taken.
  machine.Randomize(SeedWhoseDrawsStartWith({3, 8, 1}));
  EXPECT_EQ(PickSubtraction(SubtractionDrillKind::NineMinusTwo), PickOutcome::GoOn);
  EXPECT_EQ(Minuend, 8);
  EXPECT_EQ(Subtrahend, 1);
  EXPECT_EQ(PreviousMinuend, 8);
}

}  // namespace
