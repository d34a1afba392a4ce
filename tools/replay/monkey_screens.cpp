#include "replay/monkey_screens.h"

#include <cstdlib>

#include "platform/forms.h"
#include "platform/state.h"

namespace replay {

namespace {

constexpr Target kTargets[] = {
    {"RunSubtractionDrill/NineMinusTwo", kMainForm, '2'},
    {"RunSubtractionDrill/NineMinusSeven", kMainForm, '3'},
    {"RunSubtractionDrill/SevenMinusThree", kMainForm, '4'},
    {"RunSubtractionDrill/AllTypes", kMainForm, '5'},
    {"RunSubtractionDrill/UpTo9", kMainForm, '6'},
    {"FallingTileGame", kMainForm, '7'},
    {"RunRaceGame", kMainForm, '8'},
    {"ShowExplanationPages", kMainForm, 'P'},
    {"ComplementWithTiles", "Hiki5", '1'},
    {"ComplementWithNumbers", "Hiki5", '2'},
    {"Sp_s", kMainForm, 'S', true},
};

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
    {"RunSubtractionDrill", "key Esc", 2, 1.5, 17 * 20 + 30, 17, 0, kDrillKeys},
    {"ComplementWithTiles", "key Esc", 2, 1.5, 17 * 20 + 30, 17, 0, kDrillKeys},
    {"ComplementWithNumbers", "key Esc", 2, 1.5, 17 * 20 + 30, 17, 0, kDigitKeys},
    // Keys are read one for each tile drawn in a fall step: the 16 waiting keys may take 16
    // steps with a one-tile bar, each with its fall pause; then a landing with its interval
    // and, after the 16th hit, the fireworks.
    {"FallingTileGame", "key Esc", 2, 1.5, 240, 2, 18, kFallKeys},
    // Each waiting key may be a right answer with its fanfare; the computer wins in 160 s.
    {"RunRaceGame", "key Esc", 2, 1.5, 17 * 10 + 200, 0, 0, kDigitKeys},
    {"MsgBox", "grph A", 2, 1.5, 30, 0, 0, kBoxKeys},
    // Every key turns one of the eleven pages; some pages pause before their prompt.
    {"ShowExplanationPages", "key Esc", 1, 1, 180, 0, 0, kPageKeys},
};

// A game is won when one of its variables reaches a value: the 16th right landing, the child's
// runner at the goal.
struct Win {
  std::string_view exercise;
  std::string_view variable;
  long atLeast;
};
constexpr Win kWins[] = {
    {"FallingTileGame", "Hits", 16},
    {"RunRaceGame", "ChildPos", 38},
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
  for (const Win& win : kWins) {
    if (exercise == win.exercise && StateInt(StateJson(machine), win.variable) >= win.atLeast) {
      return exercise + "/won";
    }
  }
  return exercise;
}

std::string_view ExerciseOf(std::string_view screen) { return screen.substr(0, screen.find('/')); }

std::span<const Target> Targets() { return kTargets; }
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
