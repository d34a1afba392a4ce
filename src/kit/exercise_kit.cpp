#include "kit/exercise_kit.h"

#include <utility>

#include "kit/timing.h"
#include "platform/pc98.h"

namespace tile9 {

void ReseedFromClock() {
  const std::string time = pc98::TimeOfDay();
  pc98::Randomize(std::stoi(time.substr(time.size() - 2)));
}

bool WaitForReturn() {
  for (;;) {
    const int key = pc98::InKey();
    if (key == pc98::kKeyEsc) return false;
    if (key == pc98::kKeyReturn) return true;
  }
}

int WaitForAnyKey() {
  for (;;) {
    const int key = pc98::InKey();
    if (key != pc98::kKeyNone) return key;
  }
}

ScopedStateReport::ScopedStateReport(std::string name, pc98::StateProvider provider)
    : name_(std::move(name)) {
  pc98::SetStateReport(name_, std::move(provider));
}

ScopedStateReport::~ScopedStateReport() { pc98::RemoveStateReport(name_); }

SpeedKeys::SpeedKeys(int row, int col) {
  pc98::ArmKeyTrap(pc98::FunctionKey(kSlowerKey), [row, col] { AdjustInterval(+1, row, col); });
  pc98::ArmKeyTrap(pc98::FunctionKey(kFasterKey), [row, col] { AdjustInterval(-1, row, col); });
}

SpeedKeys::~SpeedKeys() {
  pc98::ReleaseKeyTrap(pc98::FunctionKey(kSlowerKey));
  pc98::ReleaseKeyTrap(pc98::FunctionKey(kFasterKey));
}

void SpeedKeys::On() {
  pc98::KeyTrapOn(pc98::FunctionKey(kSlowerKey));
  pc98::KeyTrapOn(pc98::FunctionKey(kFasterKey));
}

void SpeedKeys::Off() {
  pc98::KeyTrapOff(pc98::FunctionKey(kSlowerKey));
  pc98::KeyTrapOff(pc98::FunctionKey(kFasterKey));
}

}  // namespace tile9
