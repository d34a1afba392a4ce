// SP_S: the speed form Sp_s, which sets the question interval one second at a time.
#include <string>

#include "i18n/translate.h"
#include "kit/timing.h"
#include "platform/pc98.h"
#include "shell/menus.h"

namespace tile9 {

namespace {

constexpr int kBg = 7;  // light grey
constexpr int kFg = 0;  // black
constexpr pc98::ControlKind kButton = pc98::ControlKind::kButton;
constexpr pc98::ControlKind kLabel = pc98::ControlKind::kLabel;

// Text1 holds its caption, which gives five seconds as the initial value, until ChangeInterval
// writes the current interval over it.
constexpr pc98::ControlLayout kControls[] = {
    {"ComDWN", kButton, "&1)ｽﾋﾟｰﾄﾞダウン（問題と問題の間をあける）", 3, 4, 3, 43, kBg, kFg},
    {"ComUP", kButton, "&2)ｽﾋﾟｰﾄﾞアップ（問題と問題の間隔を縮める）", 6, 4, 3, 46, kBg, kFg},
    {"ComMODORU", kButton, "&3)戻る", 10, 4, 3, 10, kBg, kFg},
    {"Text1", pc98::ControlKind::kTextBox, "初期値は５秒", 9, 23, 3, 15, kBg, kFg},
    {"Label1", kLabel, "選択　　　・ﾏｳｽ　・[GRPH＋数字ｷｰ　・矢印ｷｰ", 1, 3, 1, 46, kBg, kFg},
    {"Label2", kLabel, "・タイルｽﾋﾟｰﾄﾞの調整はできません", 14, 16, 1, 33, kBg, kFg},
    {"Label4", kLabel, "途中でのｽﾋﾟｰﾄﾞ変更は", 16, 7, 1, 23, kBg, kFg},
    {"Label5", kLabel, "f・1ｷｰ　ﾀﾞｳﾝ、f・6ｷｰ　ｱｯﾌﾟ", 17, 15, 1, 35, kBg, kFg},
};

// The name serves twice: it finds the form in the forms layer and is the context in which the
// interval's suffix is translated.
constexpr pc98::FormLayout kSpS = {
    "Sp_s", "出題ｽﾋﾟｰﾄﾞ変更・設定", 3, 8, 21, 54, kBg, kFg, kControls,
};

// Changes the interval by `step` seconds and shows it: " 6秒間隔".
void ChangeInterval(int step) {
  // The offset changes first, because the text below is built from its new value.
  ChangeSpeedOffset(step);
  // SpeedOffset counts from five seconds, so an offset of 1 is shown as 6 and one of -2 as 3.
  const std::string seconds = pc98::PrintForm(static_cast<double>(SpeedOffset) + 5, false);
  pc98::Forms().SetText(kSpS.name, "Text1",
                        seconds + std::string(i18n::Translate(kSpS.name, kIntervalSuffix)));
}

// Slowing down lengthens the interval, hence +1 for ComDWN and -1 for ComUP. ComMODORU just hides
// the form and leaves the interval as it was last set.
const pc98::ButtonAction kActions[] = {
    {"ComDWN", [] { ChangeInterval(+1); }},
    {"ComUP", [] { ChangeInterval(-1); }},
    {"ComMODORU", [] { pc98::Forms().Hide(kSpS.name); }},
};

}  // namespace

const pc98::FormLayout& SpeedFormLayout() { return kSpS; }

void ShowSpeedForm() {
  pc98::FormsLayer& forms = pc98::Forms();
  forms.Load(kSpS, kActions);
  forms.Show(kSpS.name);
}

}  // namespace tile9
