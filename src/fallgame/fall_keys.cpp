#include "fallgame/fall_keys.h"

#include <algorithm>
#include <cstdint>
#include <string_view>

#include "fallgame/fall_delay.h"
#include "fallgame/fall_state.h"
#include "platform/pc98.h"

namespace tile9 {

namespace {

constexpr int kFallFasterKey = pc98::FunctionKey(10);
constexpr int kFallSlowerKey = pc98::FunctionKey(5);
constexpr int kFallMuchSlowerKey = pc98::FunctionKey(4);

// FallDelay moves in steps of 1000 and stays inside the multiples of 1000 that int32 holds with
// room for the pause's + 501: the speed shown stays a whole number of at most seven digits, so
// the speed line never runs past its row.
constexpr int32_t kLowestFallDelay = -2147483000;
constexpr int32_t kHighestFallDelay = 2147483000;

void ChangeFallDelay(int32_t step, std::string_view arrows) {
  FallDelay = static_cast<int32_t>(
      std::clamp<int64_t>(int64_t{FallDelay} + step, kLowestFallDelay, kHighestFallDelay));
  pc98::Locate(kFallSpeedRow, kFallSpeedCol);
  pc98::PrintNumber(FallSpeedShown(), false);
  pc98::Print(arrows, true);
}

bool Landed() { return FallStep >= kLandedStep; }

}  // namespace

void MoveBarLeft() {
  if (Landed()) return;
  BarColumn = static_cast<int16_t>(std::max(BarColumn - 1, kLeftmostColumn));
}

void MoveBarRight() {
  if (Landed()) return;
  BarColumn = static_cast<int16_t>(std::min(BarColumn + 1, kRightmostColumn));
}

void FallFaster() { ChangeFallDelay(-1000, "↑   "); }
void FallSlower() { ChangeFallDelay(1000, "↓   "); }
void FallMuchSlower() { ChangeFallDelay(10000, "↓↓  "); }

double FallSpeedShown() { return (static_cast<double>(FallDelay) + 5000) / 1000; }

BarMoveKeys::BarMoveKeys() {
  pc98::ArmKeyTrap(pc98::kKeyLeft, MoveBarLeft);
  pc98::ArmKeyTrap(pc98::kKeyRight, MoveBarRight);
}

BarMoveKeys::~BarMoveKeys() {
  pc98::ReleaseKeyTrap(pc98::kKeyLeft);
  pc98::ReleaseKeyTrap(pc98::kKeyRight);
}

void BarMoveKeys::On() {
  pc98::KeyTrapOn(pc98::kKeyLeft);
  pc98::KeyTrapOn(pc98::kKeyRight);
}

void BarMoveKeys::Off() {
  pc98::KeyTrapOff(pc98::kKeyLeft);
  pc98::KeyTrapOff(pc98::kKeyRight);
}

FallSpeedKeys::FallSpeedKeys() : interval_(1, 64) {
  pc98::ArmKeyTrap(kFallMuchSlowerKey, FallMuchSlower);
  pc98::ArmKeyTrap(kFallSlowerKey, FallSlower);
  pc98::ArmKeyTrap(kFallFasterKey, FallFaster);
}

FallSpeedKeys::~FallSpeedKeys() {
  pc98::ReleaseKeyTrap(kFallMuchSlowerKey);
  pc98::ReleaseKeyTrap(kFallSlowerKey);
  pc98::ReleaseKeyTrap(kFallFasterKey);
}

void FallSpeedKeys::On() {
  pc98::KeyTrapOn(pc98::FunctionKey(SpeedKeys::kSlowerKey));
  pc98::KeyTrapOn(kFallMuchSlowerKey);
  pc98::KeyTrapOn(pc98::FunctionKey(SpeedKeys::kFasterKey));
  pc98::KeyTrapOn(kFallSlowerKey);
  pc98::KeyTrapOn(kFallFasterKey);
}

void FallSpeedKeys::Off() {
  interval_.Off();
  pc98::KeyTrapOff(kFallMuchSlowerKey);
  pc98::KeyTrapOff(kFallSlowerKey);
  pc98::KeyTrapOff(kFallFasterKey);
}

}  // namespace tile9
