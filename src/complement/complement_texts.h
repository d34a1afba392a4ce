// The complement-of-five exercises' texts: the title and the ESC note every question shows,
// and each exercise's prompt.
#pragma once

#include "i18n/placed_text.h"

namespace tile9 {

inline constexpr char kComplementContext[] = "complement";
inline constexpr i18n::PlacedText kComplementTexts[] = {
    {2, 1, "「５の　ほすう」　ともだちを　さがしましょう！"},
    {1, 60, "終了→[ESC]"},
};
inline constexpr i18n::PlacedText kWithTilesPrompt = {2, 60, "進行→ﾘﾀｰﾝ･ｷｰ"};
inline constexpr i18n::PlacedText kWithNumbersPrompt = {3, 50, "かずを　おしてね！"};

}  // namespace tile9
