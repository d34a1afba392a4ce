// HOSUU5: the complement-of-five sub-menu Hiki5.
#include <iterator>
#include <vector>

#include "platform/pc98.h"
#include "shell/menus.h"
#include "shell/screens.h"

namespace tile9 {

namespace {

constexpr int kBg = 11;  // light cyan
constexpr int kFg = 0;   // black
constexpr pc98::ControlKind kButton = pc98::ControlKind::kButton;

constexpr pc98::ControlLayout kControls[] = {
    {"Com5H_T", kButton, "&1)タイルを　つかって", 1, 4, 3, 23, kBg, kFg},
    {"Com5H_S", kButton, "&2)数", 4, 4, 3, 8, kBg, kFg},
    {"Com5H_MODORU", kButton, "&3)もどる", 7, 4, 3, 11, kBg, kFg},
};

constexpr pc98::FormLayout kHiki5 = {"Hiki5", "５の　ほすう", 3, 39, 13, 34, kBg, kFg, kControls};

// The button that starts no exercise (those are in the table of screens).
const pc98::ButtonAction kActions[] = {
    {"Com5H_MODORU", [] { pc98::Forms().Hide(kHiki5.name); }},
};

}  // namespace

const pc98::FormLayout& ComplementMenuLayout() { return kHiki5; }

void ShowComplementMenu() {
  pc98::FormsLayer& forms = pc98::Forms();
  if (!forms.IsLoaded(kHiki5.name)) {
    std::vector<pc98::ButtonAction> actions = ExerciseActions(kHiki5.name);
    actions.insert(actions.end(), std::begin(kActions), std::end(kActions));
    forms.Load(kHiki5, actions);
  }
  forms.Show(kHiki5.name);
}

}  // namespace tile9
