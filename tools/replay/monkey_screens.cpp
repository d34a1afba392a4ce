#include "replay/monkey_screens.h"

#include <cstdlib>
#include <vector>

#include "platform/forms.h"
#include "platform/state.h"
#include "shell/screens.h"

namespace replay {

namespace {

// Every exercise of the program's table of screens, then the speed form.
std::vector<Target> MakeTargets() {
  std::vector<Target> targets;
  for (const tile9::ExerciseScreen& s : tile9::ExerciseScreens()) {
    targets.push_back({s.screen, s.form, tile9::AccessKeyOf(s)});
  }
  targets.push_back({"Sp_s", kMainForm, 'S', true});
  return targets;
}

// The speed form: its buttons, and the text box (three Tabs from the first button) typed into.
constexpr std::string_view kSpeedFormKeys[] = {
    "grph 1",
    "grph 2",
    "key Tab",
    "key Tab",
    "key Tab",
    "key BackSpace",
    "type 0123456789abcdefghijklmnopqrstuvwxyz",
    "key a",
    "key Return",
};

struct FormKeys {
  std::string_view form;
  std::span<const std::string_view> keys;
};
constexpr FormKeys kFormKeys[] = {{"Sp_s", kSpeedFormKeys}};

constexpr SubForm kSubForms[] = {
    {"Hiki5", '1', '3'},
    {"Sp_s", 'S', '3'},
};

constexpr std::string_view kDrillKeys[] = {"key Return", "key Return", "key F1", "key F6",
                                           "key F6"};
constexpr std::string_view kDigitKeys[] = {"key 0", "key 1", "key 2",      "key 3",
                                           "key 4", "key 5", "key 6",      "key 7",
                                           "key 8", "key 9", "key Return", "key F6"};
constexpr std::string_view kFallKeys[] = {"key Left", "key Left", "key Right", "key Right",
                                          "key F10",  "key F10",  "key F5",    "key F4",
                                          "key F1",   "key F6",   "key F6",    "key Return"};
constexpr std::string_view kPageKeys[] = {"key Return", "key Space"};
constexpr std::string_view kBoxKeys[] = {"key Left", "key Right", "key Return", "grph R", "grph I"};

// The drills and the complement exercises: each key waiting ahead of ESC may start a question
// (slide, fanfare, praise ring and the question interval) before ESC is read.
constexpr WayHome kWays[] = {
    {"RunSubtractionDrill", "", 2, 1.5, 17 * 20 + 30, 17, 0, kDrillKeys},
    {"ComplementWithTiles", "", 2, 1.5, 17 * 20 + 30, 17, 0, kDrillKeys},
    {"ComplementWithNumbers", "", 2, 1.5, 17 * 20 + 30, 17, 0, kDigitKeys},
    // Keys are read one for each tile drawn in a fall step: the 16 waiting keys may take 16
    // steps with a one-tile bar, each with its fall pause; then a landing with its interval
    // and, after the 16th hit, the fireworks.
    {"FallingTileGame", "", 2, 1.5, 240, 2, 18, kFallKeys},
    // Each waiting key may be a right answer with its fanfare; the computer wins in 160 s.
    {"RunRaceGame", "", 2, 1.5, 17 * 10 + 200, 0, 0, kDigitKeys},
    {"MsgBox", "grph A", 2, 1.5, 30, 0, 0, kBoxKeys},
    // Every key turns one of the eleven pages; some pages pause before their prompt.
    {"ShowExplanationPages", "", 1, 1, 180, 0, 0, kPageKeys},
};

// A string member of a flat JSON object, "" when missing.
std::string JsonMember(const std::string& json, std::string_view key) {
  const std::string needle = "\"" + std::string(key) + "\":\"";
  const size_t at = json.find(needle);
  if (at == std::string::npos) return {};
  const size_t start = at + needle.size();
  return json.substr(start, json.find('"', start) - start);
}

}  // namespace

std::string StateJson(pc98::Machine& machine) {
  pc98::StateWriter state;
  machine.WriteState(state);
  return state.Json();
}

long StateInt(const std::string& json, std::string_view key) {
  std::string needle(1, '"');
  needle.append(key).append("\":");
  const size_t at = json.find(needle);
  return at == std::string::npos ? 0 : std::strtol(json.c_str() + at + needle.size(), nullptr, 10);
}

std::string ScreenOf(pc98::Machine& machine) {
  if (machine.OverlayVisible()) return "MsgBox";
  const std::string& exercise = machine.Exercise();
  if (exercise.empty()) {
    const bool formsShown = machine.Mode() == pc98::kScreenForms && machine.Forms().LayerVisible();
    return formsShown ? "menu" : std::string(kSwitching);
  }
  if (exercise == "RunSubtractionDrill") {
    const std::string kind = JsonMember(StateJson(machine), "SubtractionDrillKind");
    return kind.empty() ? exercise : exercise + "/" + kind;
  }
  // A game won: its fireworks and what follows them.
  for (const tile9::ExerciseScreen& s : tile9::ExerciseScreens()) {
    if (!s.winVariable.empty() && exercise == s.screen &&
        StateInt(StateJson(machine), s.winVariable) >= s.winAt) {
      return exercise + "/won";
    }
  }
  return exercise;
}

std::string_view ExerciseOf(std::string_view screen) { return tile9::ExerciseName(screen); }

std::string LeaveLine(const WayHome& way) {
  if (!way.line.empty()) return std::string(way.line);
  for (const tile9::ExerciseScreen& s : tile9::ExerciseScreens()) {
    if (ExerciseOf(s.screen) == way.exercise) {
      return (s.leave.grph ? "grph " : "key ") + std::string(pc98::KeyName(s.leave.code));
    }
  }
  return {};
}

std::span<const Target> Targets() {
  static const std::vector<Target> targets = MakeTargets();
  return targets;
}
std::span<const SubForm> SubForms() { return kSubForms; }

std::span<const std::string_view> FormKeysOf(std::string_view form) {
  for (const FormKeys& f : kFormKeys) {
    if (f.form == form) return f.keys;
  }
  return {};
}

const WayHome* WayHomeOf(std::string_view screen) {
  const std::string_view exercise = ExerciseOf(screen);
  for (const WayHome& way : kWays) {
    if (way.exercise == exercise) return &way;
  }
  return nullptr;
}

}  // namespace replay
