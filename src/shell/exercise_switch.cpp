#include "shell/exercise_switch.h"

#include "kit/record.h"
#include "platform/forms.h"
#include "platform/pc98.h"

namespace tile9 {

void RunGraphicsExercise(const char* name, void (*exercise)()) {
  pc98::Machine& m = pc98::M();
  m.Forms().HideLayer();
  pc98::Screen(pc98::kScreenPlain1);
  {
    // The state names the exercise exactly while it runs, also when it ends the program.
    struct Running {
      pc98::Machine& m;
      ~Running() { m.SetExercise(""); }
    } running{m};
    m.SetExercise(name);
    const RecordedExercise recorded(name);
    exercise();
  }
  pc98::Screen(pc98::kScreenForms);
  m.Forms().ShowLayer();
}

}  // namespace tile9
