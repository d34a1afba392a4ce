// The race game's texts and where they stand on the text screen (row, column from 1).
#pragma once

#include "i18n/placed_text.h"

namespace tile9 {

using RaceText = i18n::PlacedText;

// The contexts of these texts in the catalogues: the start and goal words are a letter a row,
// and the same letter may stand in both.
inline constexpr char kRaceContext[] = "race";
inline constexpr char kRaceStartContext[] = "race start";
inline constexpr char kRaceGoalContext[] = "race goal";

inline constexpr RaceText kComputerTrackLabel = {7, 18, "コンピューターへの　もんだい"};
inline constexpr RaceText kChildTrackLabel = {14, 18, "あなたへの　もんだい"};
// The words for start and goal written downwards, "I" standing for the long-vowel bar.
inline constexpr RaceText kStartLetters[] = {
    {8, 2, "ｽ"}, {9, 2, "ﾀ"}, {10, 2, "I"}, {11, 2, "ﾄ"},
};
inline constexpr RaceText kGoalLetters[] = {
    {8, 79, "ｺﾞ"}, {9, 79, "I"}, {10, 79, "ﾙ"},
};

// The message line: the title in yellow, then the start prompt, from column 12 of row 2; 48
// blanks clear it.
inline constexpr int kMessageRow = 2;
inline constexpr int kMessageCol = 12;
inline constexpr int kMessageLineBlanks = 48;
inline constexpr const char* kRaceTitle = "けいさん　きょうそう　ゲーム";
inline constexpr const char* kPressAnyKey = "なにか　キーを　おすと　ゲームが　はじまります。";

// A verdict: the blanks that clear the message line before it, and its text, from column 35.
inline constexpr int kVerdictCol = 35;
struct Verdict {
  int blanks;
  const char* text;
};
inline constexpr Verdict kComputerWon = {27, "コンピューターの　かち！"};
inline constexpr Verdict kChildWon = {31, "あなたの　かち！"};

// The end box's text and title.
inline constexpr const char* kEndBoxText = "◇ 矢印ｷｰ→ﾘﾀｰﾝ　または　GRAPH＋記号";
inline constexpr const char* kEndBoxTitle = "どうしますか　？ ";

}  // namespace tile9
