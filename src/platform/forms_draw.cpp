// The forms layer's look: desktop, frames, shadows, buttons, labels and text boxes.
#include <algorithm>
#include <cassert>

#include "platform/forms_internal.h"
#include "platform/text.h"

namespace pc98 {

namespace {

constexpr int kActiveRim = 1;        // blue
constexpr int kActiveCaption = 15;   // white
constexpr int kInactiveRim = 8;      // dark grey
constexpr int kInactiveCaption = 7;  // light grey
constexpr int kAccessKey = 4;        // red
constexpr int kAccessKeyOnRed = 14;  // yellow
constexpr int kShadowFg = 8;         // screen grey
constexpr int kShadowBg = 0;         // screen black

// The bevel of a box: the lighter and the darker partner of each background (forms colours).
constexpr int kLightColour[16] = {8, 9, 10, 11, 12, 13, 14, 15, 7, 15, 15, 15, 15, 15, 15, 15};
constexpr int kDarkColour[16] = {0, 0, 0, 0, 0, 0, 0, 8, 0, 1, 2, 3, 4, 5, 6, 7};

// The screen colour of a forms colour.
int ScreenColourOf(int formsColour) { return kScreenColour[formsColour & 15]; }

// A painter clipped to a rectangle of screen cells (counted from 0, inclusive).
class Canvas {
 public:
  Canvas(TextPlane& plane, int top, int left, int bottom, int right)
      : plane_(plane), top_(top), left_(left), bottom_(bottom), right_(right) {}

  Canvas Inner(int top, int left, int bottom, int right) const {
    return Canvas(plane_, std::max(top, top_), std::max(left, left_), std::min(bottom, bottom_),
                  std::min(right, right_));
  }

  void Fill(int row, int col, int height, int width, int bg) {
    for (int r = std::max(row, top_); r < row + height && r <= bottom_; ++r) {
      for (int c = std::max(col, left_); c < col + width && c <= right_; ++c) {
        plane_.PutCell(r + 1, c + 1, 0, 0, ScreenColourOf(bg));
      }
    }
  }

  // Text in forms colours; a character that would cross the clip edge is left out. The
  // access-key character (index `access`) takes the access-key colour.
  void Put(int row, int col, std::u32string_view text, int fg, int bg, int access = -1) {
    if (row < top_ || row > bottom_) return;
    for (size_t i = 0; i < text.size(); ++i) {
      const int width = CharColumns(text[i]);
      if (col >= left_ && col + width - 1 <= right_) {
        int colour = fg;
        if (static_cast<int>(i) == access) {
          colour = (bg == 4 || bg == 12) ? kAccessKeyOnRed : kAccessKey;
        }
        plane_.PutText(row + 1, col + 1, text.substr(i, 1), ScreenColourOf(colour),
                       ScreenColourOf(bg));
      }
      col += width;
    }
  }

 private:
  TextPlane& plane_;
  int top_, left_, bottom_, right_;
};

// Darkens a screen cell (0-based), keeping its character. A two-column character cut by the
// shadow's edge is darkened whole, so that no character is ever split.
void Shade(TextPlane& plane, int row, int col) {
  if (row < 0 || row >= TextPlane::kRows || col < 0 || col >= TextPlane::kCols) return;
  if (plane.Cell(row + 1, col + 1).part == 2) --col;  // its left half holds the character
  plane.PutCell(row + 1, col + 1, plane.Cell(row + 1, col + 1).ch, kShadowFg, kShadowBg);
}

void DrawShadow(TextPlane& plane, const FormInstance& form) {
  const int right = form.col + form.width;  // two columns right of the outline
  for (int r = form.row + 1; r <= form.row + form.height; ++r) {
    for (int c = right; c <= right + 1; ++c) Shade(plane, r, c);
  }
  const int bottom = form.row + form.height;
  for (int c = form.col + 2; c < right; ++c) Shade(plane, bottom, c);
}

// The box of a button (raised) or text box (sunken): a bevel of the light and the dark
// partner of its background around its middle line.
void DrawBox(Canvas& canvas, const ControlInstance& ctl, int row, int col, bool raised) {
  canvas.Fill(row, col, ctl.height, ctl.width, ctl.bg);
  if (ctl.height < 3) return;
  const int light = kLightColour[ctl.bg & 15], dark = kDarkColour[ctl.bg & 15];
  const int topLeft = raised ? light : dark, bottomRight = raised ? dark : light;
  canvas.Fill(row, col, 1, ctl.width - 1, topLeft);
  canvas.Fill(row, col, ctl.height - 1, 1, topLeft);
  canvas.Fill(row + ctl.height - 1, col, 1, ctl.width, bottomRight);
  canvas.Fill(row, col + ctl.width - 1, ctl.height, 1, bottomRight);
}

void DrawButton(Canvas& canvas, const ControlInstance& ctl, int row, int col, bool focused) {
  DrawBox(canvas, ctl, row, col, true);
  const bool boxed = ctl.height >= 3;
  const int lineCol = boxed ? col + 1 : col;
  const int lineWidth = boxed ? ctl.width - 2 : ctl.width;
  const int line = row + ctl.height / 2;
  int fg = ctl.fg, bg = ctl.bg;
  if (focused) {
    std::swap(fg, bg);
    canvas.Fill(line, lineCol, 1, lineWidth, bg);
  }
  const int offset = std::max(0, (lineWidth - TextColumns(ctl.caption.text)) / 2);
  Canvas lineClip = canvas.Inner(line, lineCol, line, lineCol + lineWidth - 1);
  lineClip.Put(line, lineCol + offset, ctl.caption.text, fg, bg, ctl.caption.accessIndex);
}

void DrawLabel(Canvas& canvas, const ControlInstance& ctl, int row, int col) {
  canvas.Fill(row, col, ctl.height, ctl.width, ctl.bg);
  Canvas clip = canvas.Inner(row, col, row + ctl.height - 1, col + ctl.width - 1);
  clip.Put(row, col, ctl.caption.text, ctl.fg, ctl.bg, ctl.caption.accessIndex);
}

// The longest end (start) of `text` that fits in `columns`.
std::u32string_view FittingEnd(std::u32string_view text, int columns) {
  size_t start = text.size();
  for (int used = 0; start > 0; --start) {
    used += CharColumns(text[start - 1]);
    if (used > columns) break;
  }
  return text.substr(start);
}

std::u32string_view FittingStart(std::u32string_view text, int columns) {
  return text.substr(0, FittingLength(text, columns));
}

void DrawTextBox(Canvas& canvas, const ControlInstance& ctl, int row, int col, bool focused) {
  DrawBox(canvas, ctl, row, col, false);
  const bool boxed = ctl.height >= 3;
  const int lineCol = boxed ? col + 1 : col;
  const int lineWidth = boxed ? ctl.width - 2 : ctl.width;
  const int line = row + ctl.height / 2;
  // The focused box shows the end of a long text so that the caret stays in view, any other
  // box its start. Only the characters shown are measured, so a redraw costs what it shows.
  const int room = focused ? lineWidth - 1 : lineWidth;
  const std::u32string_view text = focused ? FittingEnd(ctl.caption.text, room)
                                           : FittingStart(ctl.caption.text, room);
  Canvas clip = canvas.Inner(line, lineCol, line, lineCol + lineWidth - 1);
  clip.Put(line, lineCol, text, ctl.fg, ctl.bg);
  if (focused) clip.Fill(line, lineCol + TextColumns(text), 1, 1, ctl.fg);
}

}  // namespace

void DrawDesktop(TextPlane& plane, int bg, int fg, char32_t fill) {
  for (int r = 1; r <= TextPlane::kRows; ++r) {
    for (int c = 1; c <= TextPlane::kCols; ++c) {
      plane.PutCell(r, c, fill, ScreenColourOf(fg), ScreenColourOf(bg));
    }
  }
}

void DrawForm(TextPlane& plane, const FormInstance& form, bool active) {
  const int bottom = form.row + form.height - 1;
  const int right = form.col + form.width - 1;
  Canvas outline(plane, form.row, form.col, bottom, right);
  const int rim = active ? kActiveRim : kInactiveRim;
  outline.Fill(form.row, form.col, form.height, form.width, rim);
  outline.Fill(form.row + 1, form.col + 1, form.height - 2, form.width - 2, form.bg);

  const int titleWidth = form.width - 2;
  const int offset = std::max(0, (titleWidth - TextColumns(form.caption)) / 2);
  Canvas title = outline.Inner(form.row, form.col + 1, form.row, right - 1);
  title.Put(form.row, form.col + 1 + offset, form.caption,
            active ? kActiveCaption : kInactiveCaption, rim);

  Canvas inner = outline.Inner(form.row + 1, form.col + 1, bottom - 1, right - 1);
  for (size_t i = 0; i < form.controls.size(); ++i) {
    const ControlInstance& ctl = form.controls[i];
    const int row = form.row + 1 + ctl.row;
    const int col = form.col + 1 + ctl.col;
    const bool focused = active && form.focus == static_cast<int>(i);
    switch (ctl.kind) {
      case ControlKind::kButton: DrawButton(inner, ctl, row, col, focused); break;
      case ControlKind::kLabel: DrawLabel(inner, ctl, row, col); break;
      case ControlKind::kTextBox: DrawTextBox(inner, ctl, row, col, focused); break;
    }
  }
  DrawShadow(plane, form);
}

}  // namespace pc98
