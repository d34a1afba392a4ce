// The falling-tile game's texts and where they stand on the text screen (row, column from 1).
// Each is printed with a line feed after it; the game sets no text colour.
#pragma once

namespace tile9 {

struct PlacedText {
  int row, col;
  const char* text;
};

// The board's: the speed line's label, the speed keys, the title.
inline constexpr PlacedText kSpeedLabel = {2, 35, "おちる　スピード"};
inline constexpr PlacedText kSpeedKeys = {4, 55, "f4↓↓　f5↓ f10↑"};
inline constexpr PlacedText kTitle = {20, 35, "ともだち　さがし　テトリス"};

// Two seconds later, over the title.
inline constexpr PlacedText kStartPrompt = {20, 33, "なにか　キーを　おすと　はじまります。"};

// After the start key, in this order: 38 blanks clear the prompt, then the instructions.
inline constexpr PlacedText kInstructions[] = {
    {20, 33, "                                      "},
    {20, 33, "← → キーで　タイルを　うごかして"},
    {22, 33, "５の　タイルを　つくりましょう！"},
    {24, 33, "終了　[ESC]ｷｰ"},
};

// The context of these texts in the catalogues.
inline constexpr char kGameTextsContext[] = "fallgame";

// Locates and prints `t`, in the current language, with its line feed.
void PrintAt(const PlacedText& t);

}  // namespace tile9
