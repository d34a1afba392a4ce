// The subtraction drills' texts, top right of every question.
#pragma once

#include "i18n/placed_text.h"
#include "kit/exercise_notes.h"

namespace tile9 {

inline constexpr char kDrillContext[] = "drill";
inline constexpr i18n::PlacedText kDrillTexts[] = {kEscNote, kGoOnNote};

}  // namespace tile9
