// The menu's costs: composing the picture of the main menu, and a forms change (the focus
// moved by a cursor key) with its repaint. Budget: a menu frame composes in under 50 us.
#include <benchmark/benchmark.h>

#include <vector>

#include "platform/forms.h"
#include "platform/frame.h"
#include "platform/keys.h"
#include "platform/machine.h"
#include "platform/pc98.h"
#include "shell/menus.h"

namespace {

// A machine showing the main menu, as the program starts.
struct AtTheMenu {
  AtTheMenu() { tile9::ShowMainForm(); }
  pc98::Machine m;
  pc98::MachineScope scope{m};
};

void BM_ComposeMenuFrame(benchmark::State& state) {
  AtTheMenu menu;
  pc98::Machine& m = menu.m;
  std::vector<uint8_t> frame(pc98::kFramePixels);
  for (auto _ : state) {
    m.ComposeFrame(frame.data());
    benchmark::DoNotOptimize(frame.data());
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_ComposeMenuFrame)->Unit(benchmark::kMicrosecond);

// Down moves the focus to the next button: the forms layer repaints its screen.
void BM_MenuFocusMove(benchmark::State& state) {
  AtTheMenu menu;
  pc98::Machine& m = menu.m;
  for (auto _ : state) {
    m.PushKey({pc98::kKeyDown});
    m.Forms().DispatchOne();
  }
}
BENCHMARK(BM_MenuFocusMove)->Unit(benchmark::kMicrosecond);

// The change and the picture a front end then composes.
void BM_MenuFocusMoveAndFrame(benchmark::State& state) {
  AtTheMenu menu;
  pc98::Machine& m = menu.m;
  std::vector<uint8_t> frame(pc98::kFramePixels);
  for (auto _ : state) {
    m.PushKey({pc98::kKeyDown});
    m.Forms().DispatchOne();
    m.ComposeFrame(frame.data());
    benchmark::DoNotOptimize(frame.data());
  }
}
BENCHMARK(BM_MenuFocusMoveAndFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
