// The complement-of-five exercises' texts: the title and the ESC note every question shows,
// and each exercise's prompt.
#pragma once

#include "i18n/placed_text.h"
#include "kit/exercise_notes.h"

namespace tile9 {

inline constexpr char kComplementContext[] = "complement";
inline constexpr i18n::PlacedText kComplementTexts[] = {
    {2, 1, "「５の　ほすう」　ともだちを　さがしましょう！"},
    kEscNote,
};
inline constexpr i18n::PlacedText kWithTilesPrompt = kGoOnNote;
inline constexpr i18n::PlacedText kWithNumbersPrompt = {3, 50, "かずを　おしてね！"};

}  // namespace tile9
