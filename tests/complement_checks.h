// What the complement exercises' end-to-end tests share: the scripts that start them from Hiki5,
// their texts, and their pictures painted pixel by pixel around the program's own digits.
#pragma once

#include <cmath>
#include <string>

#include "drawing/digit_glyphs.h"
#include "drawing_frames.h"
#include "flow_checks.h"
#include "platform/machine.h"
#include "replay_support.h"

namespace tile9test {

// The buttons of Hiki5, by their access keys.
constexpr char kWithTiles = '1';
constexpr char kWithNumbers = '2';

// From the main form: GRPH+1 opens Hiki5, GRPH+button starts the exercise, whose first question
// is up two seconds later, after the one-second calibration.
inline std::string StartScript(char button) {
  return std::string("wait 0.5\ngrph 1\nwait 0.5\ngrph ") + button + "\nwait 2\n";
}

inline int SlideCountOf(const std::string& state) {
  return static_cast<int>(JsonNumber(state, "SlideCount"));
}

// The first question's number at the fixed clock 10:00:00 (the same in both exercises, whose
// starts take the same time).
inline int FirstSlideCount(char button) {
  const ReplayRun probe = RunReplay(StartScript(button) + "state q\n");
  EXPECT_EQ(probe.exitCode, 0) << probe.errors;
  return SlideCountOf(probe.State("q"));
}

// What a pick must make of the digits floor(R * 5) that `generator` draws after its reseed:
// the first digit that is neither 0 nor the digit drawn before it, the first being compared
// with `previous`; how many digits that took and the first of them.
struct PickOfDigits {
  int number = 0;
  int draws = 0;
  int first = -1;
};

inline PickOfDigits FirstNewNonZero(pc98::Machine& generator, int previous) {
  PickOfDigits pick;
  for (int before = previous;;) {
    const int digit = static_cast<int>(std::floor(generator.Rnd() * 5));
    if (pick.draws++ == 0) pick.first = digit;
    if (digit != 0 && digit != before) {
      pick.number = digit;
      return pick;
    }
    before = digit;
  }
}

inline const std::string kTitle = "「５の　ほすう」　ともだちを　さがしましょう！";
inline const std::string kEscNote = "終了→[ESC]";
inline const std::string kGoOnNote = "進行→ﾘﾀｰﾝ･ｷｰ";
inline const std::string kNumbersPrompt = "かずを　おしてね！";

// Tile q of the row (0 the rightmost) shifted right by `shift`: x 250 - 50q to 300 - 50q,
// y 120 to 170.
inline void RowTile(Frame& f, int q, int shift = 0) {
  f.TileBox(250 - 50 * q + shift, 120, 300 - 50 * q + shift, 170);
}

// The first digit k of a question, as DrawDigit draws it at (100, 250).
inline Frame ShownDigit(int k) {
  return DrawnAlone([k] { tile9::DrawDigit(k, 100, 250, 2, 2); });
}

// The question with its row: tiles n to 4 at home, tiles 0 to n - 1 shifted right by `shift`.
inline Frame RowPicture(int k, int n, int shift) {
  Frame f = ShownDigit(k);
  for (int q = n; q < 5; ++q) RowTile(f, q);
  for (int q = 0; q < n; ++q) RowTile(f, q, shift);
  return f;
}

// Both digits of an answered question, with the row as the slide leaves it (the friend's tiles
// 200 pixels to the right) or without tiles.
inline Frame AnsweredPicture(int n, bool withRow) {
  Frame f = DrawnAlone([n] {
    tile9::DrawDigit(5 - n, 100, 250, 2, 2);
    tile9::DrawDigit(n, 300, 250, 2, 2);
  });
  if (withRow) {
    for (int q = n; q < 5; ++q) RowTile(f, q);
    for (int q = 0; q < n; ++q) RowTile(f, q, 200);
  }
  return f;
}

}  // namespace tile9test
