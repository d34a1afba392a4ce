// KAZU9KH: the main menu form T_sum_1.
#include <iterator>
#include <vector>

#include "platform/pc98.h"
#include "shell/menus.h"
#include "shell/program.h"
#include "shell/screens.h"

namespace tile9 {

namespace {

using pc98::ControlKind;

constexpr int kBg = 7;      // light grey
constexpr int kFg = 0;      // black, the controls'
constexpr int kFormFg = 8;  // dark grey
constexpr ControlKind kButton = ControlKind::kButton;
constexpr ControlKind kLabel = ControlKind::kLabel;

// A control's name is what joins it to its action: the table of screens names the buttons that
// start exercises, kActions the other three. Renaming a button here means renaming it there too.
// The character after the & in a caption is its access key, which AccessKeyOf reads from this
// table.
constexpr pc98::ControlLayout kControls[] = {
    {"Com5HOSUU", kButton, "&1 ５の　ほすう", 0, 2, 3, 17, kBg, kFg},
    {"Com9_2G", kButton, "&2 ９－２　がた", 3, 2, 3, 18, kBg, kFg},
    {"Com9_7G", kButton, "&3 ９－７　がた", 6, 2, 3, 18, kBg, kFg},
    {"Com7_3G", kButton, "&4 ７－３　がた", 9, 2, 3, 18, kBg, kFg},
    {"ComT_ZENBU", kButton, "&5 ぜんぶの　かた", 12, 2, 3, 20, kBg, kFg},
    {"Com9MADE", kButton, "&6 ９までのひきざん", 15, 2, 3, 22, kBg, kFg},
    {"ComTOMO", kButton, "&7 ともだち　さがし　テトリス", 0, 26, 3, 31, kBg, kFg},
    {"ComISOGE", kButton, "&8 けいさんきょうそうゲーム", 3, 26, 3, 30, kBg, kFg},
    {"ComEND", kButton, "&E おわり", 6, 26, 3, 12, kBg, kFg},
    {"ComSETSUMEI", kButton, "&P 説明", 9, 26, 3, 10, kBg, kFg},
    {"Label5", kLabel, "◆途中終了は［ESC］ｷｰ", 16, 30, 1, 29, kBg, kFg},
    {"Label2", kLabel, "選び方", 7, 41, 1, 8, kBg, kFg},
    {"Label1", kLabel, "①ﾏｳｽ･ｸﾘｯｸ", 9, 43, 1, 10, kBg, kFg},
    {"Label4", kLabel, "②［GRPH］＋数字ｷｰ", 10, 43, 1, 18, kBg, kFg},
    {"Label3", kLabel, "③↓↑ｷｰ→ﾘﾀｰﾝ･ｷｰ", 11, 43, 1, 22, kBg, kFg},
    {"ComSH", kButton, "&S 設定・変更", 12, 26, 3, 16, kBg, kFg},
};

// The adjacent literals join into one caption, which works just as long as the title macro expands
// to a string literal.
constexpr pc98::FormLayout kMainForm = {
    "T_sum_1", "  " TILE9_PROGRAM_TITLE " Ver1.0", 2, 7, 20, 64, kBg, kFormFg, kControls,
};

// The buttons that start no exercise (those are in the table of screens).
const pc98::ButtonAction kActions[] = {
    {"Com5HOSUU", [] { ShowComplementMenu(); }},
    {"ComEND", [] { pc98::EndProgram(); }},
    {"ComSH", [] { ShowSpeedForm(); }},
};

// The form's load procedure: the desktop behind the forms, a green screen of blanks.
void LoadMainForm() {
  pc98::FormsLayer& forms = pc98::Forms();
  forms.SetDesktop(pc98::kDesktopBackColour, 2);
  forms.SetDesktop(pc98::kDesktopForeColour, 3);
  // Character 32 is the space, which has no strokes, so the desktop shows its background colour.
  forms.SetDesktop(pc98::kDesktopFillChar, 32);
}

}  // namespace

const pc98::FormLayout& MainFormLayout() { return kMainForm; }

void ShowMainForm() {
  pc98::FormsLayer& forms = pc98::Forms();
  if (!forms.IsLoaded(kMainForm.name)) {
    // The table of screens gives eight actions for this form and kActions adds three, so each of
    // the eleven buttons has one. The labels have none.
    std::vector<pc98::ButtonAction> actions = ExerciseActions(kMainForm.name);
    actions.insert(actions.end(), std::begin(kActions), std::end(kActions));
    forms.Load(kMainForm, actions, LoadMainForm);
  }
  // This returns at once; the buttons come to life when RunProgram enters the forms' event loop.
  forms.Show(kMainForm.name);
}

}  // namespace tile9
