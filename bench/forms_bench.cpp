// The forms layer under a held key: one key typed into a full text box, dispatched and the
// form redrawn. Its cost must not depend on how long the key has been held.
#include <benchmark/benchmark.h>

#include "platform/forms.h"
#include "platform/machine.h"
#include "platform/pc98.h"

namespace {

constexpr pc98::ControlLayout kControls[] = {
    {"Text1", pc98::ControlKind::kTextBox, "", 9, 23, 3, 15, 7, 0},
};
constexpr pc98::FormLayout kForm = {"Sp_s", "Speed", 3, 8, 21, 54, 7, 0, kControls};

void BM_KeyIntoAFullTextBox(benchmark::State& state) {
  pc98::Machine m;
  pc98::MachineScope scope(m);
  pc98::FormsLayer& forms = m.Forms();
  forms.Load(kForm);
  forms.Show(kForm.name);
  for (size_t i = 0; i < pc98::kTextBoxMaxLength; ++i) {
    m.PushKey({'a'});
    forms.DispatchOne();
  }
  // BackSpace and a key in turn, so that every key changes the text and redraws the box.
  int code = pc98::kKeyBackSpace;
  for (auto _ : state) {
    m.PushKey({code});
    forms.DispatchOne();
    code = code == 'a' ? static_cast<int>(pc98::kKeyBackSpace) : 'a';
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_KeyIntoAFullTextBox)->Unit(benchmark::kMicrosecond);

}  // namespace
