#include "drawing/problem_digits.h"

#include "drawing/digit_glyphs.h"

namespace tile9 {

namespace {

constexpr float kFirstX = 100;
constexpr float kSecondX = 300;
constexpr float kAnswerX = 500;
constexpr float kY = 250;
constexpr float kScale = 2;
constexpr int kColour = 2;

}  // namespace

void DrawFirstDigit(int digit) { DrawDigit(digit, kFirstX, kY, kScale, kColour); }
void DrawSecondDigit(int digit) { DrawDigit(digit, kSecondX, kY, kScale, kColour); }
void DrawAnswerDigit(int digit) { DrawDigit(digit, kAnswerX, kY, kScale, kColour); }

}  // namespace tile9
