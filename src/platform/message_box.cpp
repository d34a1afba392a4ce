// The forms layer's modal message box, drawn on the overlay so that it shows over any mode.
#include <algorithm>
#include <cassert>

#include "i18n/translate.h"
#include "platform/forms.h"
#include "platform/forms_internal.h"
#include "platform/machine.h"
#include "platform/text.h"

namespace pc98 {

namespace {

constexpr int kBoxBg = 7;  // light grey
constexpr int kBoxFg = 0;  // black
constexpr int kButtonGap = 2;
constexpr int kButtonPadding = 4;  // rim and one blank on each side of a caption
// Title, blank, text, blank, three button rows, blank, bottom rim.
constexpr int kBoxHeight = 9;
constexpr int kTextRow = 1;
constexpr int kButtonRow = 3;

// The box as a form: a label with the text and the buttons, whose actions store their result.
FormInstance BuildBox(std::string_view text, std::string_view title,
                      std::span<const MessageBoxButton> buttons, int defaultButton, int& result) {
  FormInstance box;
  box.name = "MsgBox";
  box.caption = DecodeUtf8(title);
  box.bg = kBoxBg;
  box.fg = kBoxFg;
  Caption message{DecodeUtf8(text)};
  const int textWidth = TextColumns(message.text);
  int buttonsWidth = -kButtonGap;
  for (const MessageBoxButton& b : buttons) {
    buttonsWidth += TextColumns(ParseCaption(i18n::Translate(kMessageBoxContext, b.caption)).text) + kButtonPadding + kButtonGap;
  }
  const int inner = std::min(TextPlane::kCols - 2,
                             std::max({textWidth, TextColumns(box.caption), buttonsWidth}) + 4);
  box.width = inner + 2;
  box.height = kBoxHeight;
  box.row = (TextPlane::kRows - box.height) / 2;
  box.col = (TextPlane::kCols - box.width) / 2;

  box.controls.push_back(ControlInstance{"Text",
                                         ControlKind::kLabel,
                                         kTextRow,
                                         std::max(0, (inner - textWidth) / 2),
                                         1,
                                         textWidth,
                                         kBoxBg,
                                         kBoxFg,
                                         message,
                                         {}});
  int col = std::max(0, (inner - buttonsWidth) / 2);
  for (const MessageBoxButton& b : buttons) {
    Caption caption = ParseCaption(i18n::Translate(kMessageBoxContext, b.caption));
    const int width = TextColumns(caption.text) + kButtonPadding;
    const int value = b.result;
    box.controls.push_back(ControlInstance{std::string(b.name), ControlKind::kButton, kButtonRow,
                                           col, 3, width, kBoxBg, kBoxFg, caption,
                                           [&result, value] { result = value; }});
    col += width + kButtonGap;
  }
  assert(defaultButton >= 1 && defaultButton <= static_cast<int>(buttons.size()) &&
         "the default is one of the box's buttons");
  box.focus = defaultButton;  // control 0 is the text
  return box;
}

}  // namespace

int FormsLayer::MessageBox(std::string_view text, std::string_view title, MessageButtons buttons,
                           int defaultButton) {
  assert(messageBox_ == nullptr && "one message box at a time");
  std::span<const MessageBoxButton> set;
  switch (buttons) {
    case MessageButtons::kAbortRetryIgnore: set = kAbortRetryIgnore; break;
  }
  int result = 0;
  FormInstance box = BuildBox(text, title, set, defaultButton, result);
  {
    // Takes the box off the screen however the wait ends, ProgramEnd included.
    struct Removal {
      FormsLayer& layer;
      ~Removal() {
        layer.messageBox_ = nullptr;
        layer.machine_.Overlay().Clear();
        layer.machine_.SetOverlayVisible(false);
        // Clicks that came after the choice were aimed at the box; over an exercise they
        // would otherwise wait for the menu and press its buttons.
        if (!layer.layerVisible_ || layer.machine_.Mode() != kScreenForms) {
          layer.machine_.DropClicks();
        }
      }
    } removal{*this};
    messageBox_ = &box;
    auto draw = [&] {
      machine_.Overlay().Clear();
      DrawForm(machine_.Overlay(), box, true);
      machine_.Touch();
    };
    draw();
    machine_.SetOverlayVisible(true);
    machine_.Log("msgbox shown");
    machine_.Operation();
    while (result == 0) {
      Machine::Input input;
      InputOutcome out;
      if (!machine_.ReadInput(input)) {
        machine_.Idle(Machine::kNever);
        continue;
      }
      if (!input.click) {
        out = ApplyKey(box, input.key);
      } else if (box.Contains(input.row - 1, input.col - 1)) {
        out = ApplyClick(box, input.row - 1, input.col - 1);
      }
      if (out.changed) draw();
      if (out.press >= 0) box.controls[out.press].action();
      machine_.Operation();
    }
  }
  machine_.Log("msgbox result " + std::to_string(result));
  return result;
}

}  // namespace pc98
