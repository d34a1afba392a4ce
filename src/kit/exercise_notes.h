// The notes the drills and the complement exercises show at the top right: ESC leaves, Return
// goes on. Each exercise lists them among its texts.
#pragma once

#include "i18n/placed_text.h"

namespace tile9 {

inline constexpr i18n::PlacedText kEscNote = {1, 60, "終了→[ESC]"};
inline constexpr i18n::PlacedText kGoOnNote = {2, 60, "進行→ﾘﾀｰﾝ･ｷｰ"};

}  // namespace tile9
