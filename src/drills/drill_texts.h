// The subtraction drills' texts, top right of every question.
#pragma once

#include "i18n/placed_text.h"

namespace tile9 {

inline constexpr char kDrillContext[] = "drill";
inline constexpr i18n::PlacedText kDrillTexts[] = {
    {1, 60, "終了→[ESC]"},
    {2, 60, "進行→ﾘﾀｰﾝ･ｷｰ"},
};

}  // namespace tile9
