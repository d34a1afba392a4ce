/*
 * Resets the program-wide state, registers its report, then opens the main menu and enters the
 * forms' event loop.
 */
#include "shell/program.h"

#include "fallgame/fall_delay.h"
#include "fallgame/fallgame.h"
#include "kit/record.h"
#include "kit/timing.h"
#include "platform/pc98.h"
#include "race/race.h"
#include "shell/menus.h"

namespace tile9 {

void RunProgram() {
  ResetTiming();
  ResetFallingTileGame();
  ResetRaceGame();
  pc98::SetStateReport("globals", [](pc98::StateWriter& out) {
    out.Int("SpeedOffset", SpeedOffset);
    out.Int("LoopsPerSecond", LoopsPerSecond);
    out.Int("FallDelay", FallDelay);
  });
  // Lives until the event loop ends, also when ProgramEnd is thrown through it.
  const RecordedSession session;
  ShowMainForm();
  pc98::Forms().Run();
}

}  // namespace tile9
