// RunSubtractionDrill: the question loop shared by the five subtraction drills.
#include <string>

#include "drawing/digit_glyphs.h"
#include "drawing/marks.h"
#include "drawing/tiles.h"
#include "drills/pick_subtraction.h"
#include "drills/subtraction_state.h"
#include "drills/take_away_tiles.h"
#include "drills/wait_for_return.h"
#include "platform/pc98.h"
#include "shell/exercises.h"
#include "shell/timing.h"

namespace tile9 {

namespace {

constexpr int kSlowerKey = pc98::FunctionKey(1);
constexpr int kFasterKey = pc98::FunctionKey(6);

// Shows the problem state in the harness's state dumps while the drill runs, unwinding included.
class DrillStateReport {
 public:
  explicit DrillStateReport(SubtractionDrillKind kind) {
    pc98::M().SetStateProvider(kName, [kind](pc98::StateWriter& out) {
      out.Int("Minuend", Minuend);
      out.Int("Subtrahend", Subtrahend);
      out.Int("PreviousMinuend", PreviousMinuend);
      out.Str("SubtractionDrillKind", SubtractionDrillKindName(kind));
    });
  }
  ~DrillStateReport() { pc98::M().RemoveStateProvider(kName); }
  DrillStateReport(const DrillStateReport&) = delete;
  DrillStateReport& operator=(const DrillStateReport&) = delete;

 private:
  static constexpr const char* kName = "drill";
};

// Reseeds from the seconds of the time of day ("hh:mm:ss").
void ReseedFromClock() {
  const std::string time = pc98::TimeOfDay();
  pc98::Randomize(std::stoi(time.substr(time.size() - 2)));
}

}  // namespace

void RunSubtractionDrill(SubtractionDrillKind kind) {
  pc98::Screen(2);
  pc98::Cls();
  const float glyphScale = 2;
  const int glyphColour = 2;
  PreviousMinuend = 100;
  TileSize = 27;
  DrillStateReport report(kind);
  CalibrateTiming();
  TileRowRight = 350;
  TileRowTop = 120;
  const LoadedDigitGlyphs glyphs = LoadDigitGlyphs(DigitGlyphVariantA);
  pc98::ArmKeyTrap(kSlowerKey, [] { AdjustInterval(+1, 1, 1); });
  pc98::ArmKeyTrap(kFasterKey, [] { AdjustInterval(-1, 1, 1); });

  for (;;) {
    pc98::KeyTrapOn(kSlowerKey);
    pc98::KeyTrapOn(kFasterKey);
    pc98::Cls();
    pc98::Locate(1, 60);
    pc98::Print("終了→[ESC]");
    pc98::Locate(2, 60);
    pc98::Print("進行→ﾘﾀｰﾝ･ｷｰ");
    MinusSign();
    EqualsSign();
    ReseedFromClock();
    if (PickSubtraction(kind) == PickOutcome::Restart) continue;

    DrawTileRow(Minuend, true);
    DrawDigit(Minuend, 100, 250, glyphScale, glyphColour);
    DrawDigit(Subtrahend, 300, 250, glyphScale, glyphColour);
    if (!WaitForReturn()) break;

    TakeAwayTiles();
    DrawDigit(Minuend - Subtrahend, 500, 250, glyphScale, glyphColour);
    DoubleBeepPause();
    PraiseAndWait();
  }

  pc98::KeyTrapOff(kSlowerKey);
  pc98::KeyTrapOff(kFasterKey);
  // The glyph copy is released as `glyphs` goes out of scope, the state report after it.
}

}  // namespace tile9
