// The forms layer's rules for captions, hit tests, keys and clicks on one form.
#include <cassert>

#include "platform/forms_internal.h"
#include "platform/keys.h"
#include "platform/text.h"

namespace pc98 {

namespace {

char32_t Upper(char32_t ch) { return (ch >= U'a' && ch <= U'z') ? ch - U'a' + U'A' : ch; }

// Moves the focus `step` (+1 or -1) places in tab order over the controls that can take it.
bool MoveFocus(FormInstance& form, int step) {
  const int count = static_cast<int>(form.controls.size());
  int at = form.focus;
  for (int i = 0; i < count; ++i) {
    at = ((at < 0 ? (step > 0 ? -1 : 0) : at) + step + count) % count;
    if (form.controls[at].CanFocus()) {
      const bool changed = at != form.focus;
      form.focus = at;
      return changed;
    }
  }
  return false;
}

}  // namespace

Caption ParseCaption(std::string_view utf8) {
  Caption out;
  const std::u32string text = DecodeUtf8(utf8);
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == U'&' && i + 1 < text.size()) {
      ++i;
      if (text[i] != U'&' && out.accessIndex < 0) {
        out.accessIndex = static_cast<int>(out.text.size());
        out.accessKey = Upper(text[i]);
      }
    }
    out.text.push_back(text[i]);
  }
  return out;
}

int TextColumns(std::u32string_view text) {
  int columns = 0;
  for (char32_t ch : text) columns += CharColumns(ch);
  return columns;
}

bool FormInstance::Contains(int row0, int col0) const {
  return row0 >= row && row0 < row + height && col0 >= col && col0 < col + width;
}

int FormInstance::ControlAt(int row0, int col0) const {
  // The inner area clips every control.
  if (row0 <= row || row0 >= row + height - 1 || col0 <= col || col0 >= col + width - 1) return -1;
  const int r = row0 - row - 1, c = col0 - col - 1;
  for (int i = static_cast<int>(controls.size()) - 1; i >= 0; --i) {
    const ControlInstance& ctl = controls[i];
    if (r >= ctl.row && r < ctl.row + ctl.height && c >= ctl.col && c < ctl.col + ctl.width) {
      return i;
    }
  }
  return -1;
}

int FormInstance::FirstFocusable() const {
  for (size_t i = 0; i < controls.size(); ++i) {
    if (controls[i].CanFocus()) return static_cast<int>(i);
  }
  return -1;
}

InputOutcome ApplyKey(FormInstance& form, const KeyEvent& key) {
  InputOutcome out;
  if (key.grph) {
    for (size_t i = 0; i < form.controls.size(); ++i) {
      const ControlInstance& ctl = form.controls[i];
      if (ctl.caption.accessIndex < 0 || ctl.caption.accessKey != Upper(key.code)) continue;
      if (!ctl.CanFocus()) break;
      out.changed = form.focus != static_cast<int>(i);
      form.focus = static_cast<int>(i);
      if (ctl.kind == ControlKind::kButton) out.press = static_cast<int>(i);
      break;
    }
    return out;
  }
  switch (key.code) {
    case kKeyDown:
    case kKeyRight:
    case kKeyTab: out.changed = MoveFocus(form, +1); return out;
    case kKeyUp:
    case kKeyLeft: out.changed = MoveFocus(form, -1); return out;
    default: break;
  }
  if (form.focus < 0) return out;
  ControlInstance& focused = form.controls[form.focus];
  if (focused.kind == ControlKind::kButton) {
    if (key.code == kKeyReturn) out.press = form.focus;
  } else if (focused.kind == ControlKind::kTextBox) {
    std::u32string& text = focused.caption.text;
    if (key.code >= 32 && key.code < 127 && text.size() < kTextBoxMaxLength) {
      text.push_back(static_cast<char32_t>(key.code));
      out.changed = true;
    } else if (key.code == kKeyBackSpace && !text.empty()) {
      text.pop_back();
      out.changed = true;
    }
  }
  return out;
}

InputOutcome ApplyClick(FormInstance& form, int row0, int col0) {
  assert(form.Contains(row0, col0) && "a click goes to the form under the pointer");
  InputOutcome out;
  const int at = form.ControlAt(row0, col0);
  if (at < 0 || !form.controls[at].CanFocus()) return out;
  out.changed = form.focus != at;
  form.focus = at;
  if (form.controls[at].kind == ControlKind::kButton) out.press = at;
  return out;
}

}  // namespace pc98
