#include "shell/program.h"

#include "fallgame/fall_delay.h"
#include "platform/forms.h"
#include "platform/pc98.h"
#include "race/race.h"
#include "shell/menus.h"
#include "kit/record.h"
#include "kit/timing.h"

namespace tile9 {

void RunProgram() {
  ResetTiming();
  FallDelay = 0;
  ResetRaceGame();
  pc98::Machine& m = pc98::M();
  pc98::FormsLayer& forms = m.Forms();
  m.SetStateProvider("globals", [](pc98::StateWriter& out) {
    out.Int("SpeedOffset", SpeedOffset);
    out.Int("LoopsPerSecond", LoopsPerSecond);
    out.Int("FallDelay", FallDelay);
  });
  const RecordedSession session;
  ShowMainForm();
  forms.Run();
}

}  // namespace tile9
