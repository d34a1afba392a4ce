// The forms' text box under any keys and clicks: it holds at most its 255 characters, the
// focus stays on a control of the form, and the screen keeps its 25 rows.
#include <array>
#include <string>

#include "fuzz_target.h"
#include "platform/forms.h"
#include "platform/machine.h"
#include "platform/text.h"

namespace {

using pc98::ControlKind;
using tile9fuzz::Require;

// The checks in the loop name these three controls again, so a control added or renamed here must
// be changed there too.
constexpr pc98::ControlLayout kControls[] = {
    {"Go", ControlKind::kButton, "&Go", 0, 2, 3, 10, 7, 0},
    {"Box", ControlKind::kTextBox, "abc", 0, 20, 3, 12, 7, 0},
    {"Wide", ControlKind::kTextBox, "", 4, 2, 3, 30, 7, 0},
};
constexpr pc98::FormLayout kForm = {"Main", "Test", 2, 5, 14, 40, 7, 8, kControls};

// Picked by remainder: byte 192 gives entry 0, Backspace, and 203 gives entry 11, kKeyNone, for
// which no key is pushed.
constexpr std::array<int, 12> kSpecialKeys = {
    pc98::kKeyBackSpace, pc98::kKeyTab,  pc98::kKeyReturn, pc98::kKeyEsc,
    pc98::kKeyLeft,      pc98::kKeyRight, pc98::kKeyUp,    pc98::kKeyDown,
    pc98::kKeySpace,     pc98::kKeyF1,    pc98::kKeyF10,   pc98::kKeyNone};

}  // namespace

TILE9_FUZZ_TARGET(text_box) {
  tile9fuzz::Input in(data, size);
  pc98::Machine machine;
  pc98::MachineScope scope(machine);
  pc98::FormsLayer& forms = machine.Forms();
  int pressed = 0;
  const pc98::ButtonAction actions[] = {{"Go", [&pressed] { ++pressed; }}};
  forms.Load(kForm, actions);
  forms.Show("Main");
  while (!in.Empty()) {
    const uint8_t what = in.Byte();
    // The byte picks the step: 0 to 199 a key, 200 to 239 a click, 240 to 249 a new text, 250 to
    // 255 a hide and show.
    if (what < 200) {  // a key, mostly characters
      const bool grph = what & 1;
      const uint8_t value = in.Byte();
      // Values below 192 wrap over the 95 printable characters: 0 is a space, 94 is '~' and 95 is
      // a space again.
      const int code = value < 192 ? 32 + value % 95 : kSpecialKeys[value % kSpecialKeys.size()];
      if (code != pc98::kKeyNone) machine.PushKey({code, grph});
    } else if (what < 240) {
      machine.PushClick(1 + in.Below(25), 1 + in.Below(80));
    } else if (what < 250) {
      forms.SetText("Main", what & 1 ? "Box" : "Wide", in.Bytes(in.Below(64)));
    } else {
      forms.HideLayer();
      forms.ShowLayer();
    }
    // Handles everything queued before the checks, which therefore see the form at rest.
    while (forms.DispatchOne()) {
    }
    for (const char* box : {"Box", "Wide"}) {
      // The limit counts characters, so the text is decoded first; its UTF-8 bytes may be more.
      Require(pc98::DecodeUtf8(forms.Text("Main", box)).size() <= pc98::kTextBoxMaxLength,
              "a text box holding more than it may");
    }
    const std::string focus = forms.FocusedControl();
    Require(focus == "Go" || focus == "Box" || focus == "Wide", "the focus off the form's controls");
  }
  const std::string dump = machine.FormsScreen().Dump();
  Require(std::count(dump.begin(), dump.end(), '\n') == 25, "a forms screen of other than 25 rows");
  return 0;
}
