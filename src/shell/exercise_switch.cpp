#include "shell/exercise_switch.h"

#include "kit/record.h"
#include "platform/pc98.h"

namespace tile9 {

void RunGraphicsExercise(std::string_view name, void (*exercise)()) {
  pc98::Forms().HideLayer();
  pc98::Screen(pc98::kScreenPlain1);
  {
    // The state names the exercise exactly while it runs, also when it ends the program.
    struct Running {
      ~Running() { pc98::SetExercise(""); }
    } running;
    pc98::SetExercise(std::string(name));
    const RecordedExercise recorded(name);
    exercise();
  }
  pc98::Screen(pc98::kScreenForms);
  pc98::Forms().ShowLayer();
}

}  // namespace tile9
