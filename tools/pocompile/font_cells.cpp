/*
 * Loads a table of character runs from a text file and answers width lookups from it by binary
 * search. Read fills the sorted list that Find searches, and the public lookups go through Find,
 * so until a Read succeeds they have no complete table to work from. The check for scripts that a
 * cell grid cannot show stands apart: it uses a fixed list of blocks and no loaded data.
 */
#include "font_cells.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>

namespace font_cells {

bool FontCells::Read(const std::string& path, std::string& error) {
  std::ifstream in(path);
  if (!in) {
    error = path + ": cannot read: " + std::strerror(errno);
    return false;
  }
  // Emptied only once the file is open, so a failed open keeps the earlier table, while a bad line
  // leaves the runs read before it.
  runs_.clear();
  std::string line;
  for (int number = 1; std::getline(in, line); ++number) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream words(line);
    unsigned long first = 0, last = 0;
    int cells = 0;
    std::string rest;
    // FIRST and LAST are hexadecimal, CELLS decimal: "3000 303F 2" is 64 characters of two cells.
    // A fourth word fails the line. Each run must start past the end of the one before, since Find
    // relies on sorted runs that do not overlap.
    if (!(words >> std::hex >> first >> last >> std::dec >> cells) || (words >> rest) || first > last ||
        (cells != 1 && cells != 2) || (!runs_.empty() && first <= runs_.back().last)) {
      error = path + ":" + std::to_string(number) + ": not a run of the font (FIRST LAST CELLS)";
      return false;
    }
    runs_.push_back({static_cast<char32_t>(first), static_cast<char32_t>(last), cells});
  }
  if (runs_.empty()) {
    error = path + ": lists no character";
    return false;
  }
  return true;
}

const FontCells::Run* FontCells::Find(char32_t c) const {
  // Finds the first run that starts after c, so only the run before it can hold c. With runs 20-7E
  // and A0-FF, 90 lands on the second, steps back to the first and fails, being past 7E. The
  // pointer returned lasts until the next Read.
  const auto it = std::upper_bound(runs_.begin(), runs_.end(), c,
                                   [](char32_t ch, const Run& run) { return ch < run.first; });
  if (it == runs_.begin() || c > std::prev(it)->last) return nullptr;
  return &*std::prev(it);
}

int FontCells::Columns(char32_t c) const {
  // Answered before the lookup, so the table cannot change the width of ASCII.
  if (c < 0x80) return 1;
  const Run* run = Find(c);
  return run ? run->cells : 2;
}

namespace {

struct Script {
  char32_t first, last;
  const char* why;
};

// The blocks of the scripts that need shaping (letters that join or change with their
// neighbours, marks stacked above and below) or run right to left.
constexpr Script kShapedScripts[] = {
    {0x0590, 0x05FF, "Hebrew runs right to left"},
    {0x0600, 0x06FF, "Arabic runs right to left and joins its letters"},
    {0x0700, 0x074F, "Syriac runs right to left and joins its letters"},
    {0x0750, 0x077F, "Arabic runs right to left and joins its letters"},
    {0x0780, 0x07BF, "Thaana runs right to left"},
    {0x07C0, 0x07FF, "N'Ko runs right to left and joins its letters"},
    {0x0800, 0x085F, "Samaritan and Mandaic run right to left"},
    {0x0860, 0x08FF, "Arabic runs right to left and joins its letters"},
    {0x0900, 0x097F, "Devanagari joins its letters and stacks its vowel signs"},
    {0x0980, 0x0DFF, "The Indic scripts join their letters and stack their vowel signs"},
    {0x0E00, 0x0E7F, "Thai stacks its vowel and tone marks"},
    {0x0E80, 0x0EFF, "Lao stacks its vowel and tone marks"},
    {0x0F00, 0x0FFF, "Tibetan stacks its letters"},
    {0x1000, 0x109F, "Myanmar joins its letters and stacks its vowel signs"},
    {0x1780, 0x17FF, "Khmer stacks its letters and vowel signs"},
    {0x1800, 0x18AF, "Mongolian joins its letters and runs down the page"},
    {0xFB1D, 0xFB4F, "Hebrew runs right to left"},
    {0xFB50, 0xFDFF, "Arabic runs right to left and joins its letters"},
    {0xFE70, 0xFEFC, "Arabic runs right to left and joins its letters"},
};

}  // namespace

// The first character of the text that falls in a listed block decides the answer, so text mixing
// scripts gets one reason only.
std::string ShapedScript(std::u32string_view text) {
  for (char32_t c : text) {
    for (const Script& script : kShapedScripts) {
      if (c >= script.first && c <= script.last) return script.why;
    }
  }
  return {};
}

}  // namespace font_cells
