/*
 * Ties the exercises to their menu buttons through one constant table. ExerciseActions turns a
 * form's rows into button actions that run through RunGraphicsExercise. AccessKeyOf goes the other
 * way, from a row to its button's caption in the menu layouts. Form and button names are the join
 * between the two, so they must match the layouts exactly.
 */
#include "shell/screens.h"

#include <cassert>

#include "race/race_state.h"
#include "shell/exercise_switch.h"
#include "shell/exercises.h"
#include "shell/menus.h"

namespace tile9 {

namespace {

// Moves the drill's kind into a template argument, because the table's `run` pointer takes a
// function without parameters.
template <SubtractionDrillKind kKind>
void Drill() {
  RunSubtractionDrill(kKind);
}
using Kind = SubtractionDrillKind;

constexpr std::string_view kMain = "T_sum_1";
constexpr std::string_view kHiki5 = "Hiki5";
constexpr pc98::KeyEvent kEsc = {pc98::kKeyEsc};

constexpr ExerciseScreen kScreens[] = {
    {"RunSubtractionDrill/NineMinusTwo", kMain, "Com9_2G", Drill<Kind::NineMinusTwo>, kEsc, "", 0},
    {"RunSubtractionDrill/NineMinusSeven", kMain, "Com9_7G", Drill<Kind::NineMinusSeven>, kEsc,
     "", 0},
    {"RunSubtractionDrill/SevenMinusThree", kMain, "Com7_3G", Drill<Kind::SevenMinusThree>, kEsc,
     "", 0},
    {"RunSubtractionDrill/AllTypes", kMain, "ComT_ZENBU", Drill<Kind::AllTypes>, kEsc, "", 0},
    {"RunSubtractionDrill/UpTo9", kMain, "Com9MADE", Drill<Kind::UpTo9>, kEsc, "", 0},
    {"FallingTileGame", kMain, "ComTOMO", FallingTileGame, kEsc, "Hits", kWinningHits},
    {"RunRaceGame", kMain, "ComISOGE", RunRaceGame, kEsc, "ChildPos", kChildWins},
    {"ShowExplanationPages", kMain, "ComSETSUMEI", ShowExplanationPages, kEsc, "", 0},
    {"ComplementWithTiles", kHiki5, "Com5H_T", ComplementWithTiles, kEsc, "", 0},
    {"ComplementWithNumbers", kHiki5, "Com5H_S", ComplementWithNumbers, kEsc, "", 0},
};

}  // namespace

std::span<const ExerciseScreen> ExerciseScreens() { return kScreens; }

char AccessKeyOf(const ExerciseScreen& screen) {
  for (const pc98::FormLayout* form : {&MainFormLayout(), &ComplementMenuLayout()}) {
    if (form->name != screen.form) continue;
    for (const pc98::ControlLayout& control : form->controls) {
      if (control.name != screen.button) continue;
      // For ComISOGE the & stands at index 0, so the key returned is the '8' after it.
      const size_t amp = control.caption.find('&');
      assert(amp + 1 < control.caption.size() && "an exercise's button has an access key");
      return control.caption[amp + 1];
    }
  }
  assert(false && "an exercise's button is on one of the menus");
  return 0;
}

std::vector<pc98::ButtonAction> ExerciseActions(std::string_view form) {
  std::vector<pc98::ButtonAction> actions;
  for (const ExerciseScreen& screen : kScreens) {
    if (screen.form != form) continue;
    // The captured reference outlives this call, since `screen` is bound to an element of
    // kScreens, which has static storage. A drill is reported without its kind:
    // "RunSubtractionDrill/UpTo9" runs as "RunSubtractionDrill".
    actions.push_back(
        {screen.button, [&screen] { RunGraphicsExercise(ExerciseName(screen.screen), screen.run); }});
  }
  return actions;
}

}  // namespace tile9
