// The forms layer's loaded forms, their input rules and their drawing, shared by the layer's
// event loop (forms.cpp), its message box (message_box.cpp) and its painter (forms_draw.cpp).
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/forms.h"

namespace pc98 {

class TextPlane;
struct KeyEvent;

// A caption as shown: the text without its "&" marks, and where its access key is.
struct Caption {
  std::u32string text;
  int accessIndex = -1;    // index in text of the access-key character, -1 for none
  char32_t accessKey = 0;  // upper case for ASCII letters
};
Caption ParseCaption(std::string_view utf8);

// Columns a text takes on the screen.
int TextColumns(std::u32string_view text);

struct ControlInstance {
  std::string name;
  ControlKind kind;
  int row, col, height, width;
  int bg, fg;
  Caption caption;  // a text box's text has no access key
  std::function<void()> action;

  bool CanFocus() const { return kind != ControlKind::kLabel; }
};

struct FormInstance {
  std::string name;
  std::u32string caption;
  int row, col, height, width;
  int bg, fg;
  std::vector<ControlInstance> controls;  // in tab order
  int focus = -1;
  bool everShown = false;

  // Screen cells counted from 0.
  bool Contains(int row0, int col0) const;
  // The control whose box (clipped to the inner area) holds the cell, the last in tab order
  // when boxes overlap; -1 for none.
  int ControlAt(int row0, int col0) const;
  // The first control that can take the focus, -1 for none.
  int FirstFocusable() const;
};

// What an input did to a form: whether it changed what is shown, and which button it pressed.
struct InputOutcome {
  bool changed = false;
  int press = -1;
};

// Applies a key to a form by the layer's rules (access keys, focus movement, Return, editing).
InputOutcome ApplyKey(FormInstance& form, const KeyEvent& key);
// Applies a click on cell (row0, col0), which the form must contain.
InputOutcome ApplyClick(FormInstance& form, int row0, int col0);

// Painting, in forms colours mapped by kScreenColour.
void DrawDesktop(TextPlane& plane, int bg, int fg, char32_t fill);
// `active` draws the active frame and the focus.
void DrawForm(TextPlane& plane, const FormInstance& form, bool active);

}  // namespace pc98
