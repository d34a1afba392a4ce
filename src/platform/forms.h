// The text-mode forms layer, drawn on the machine's forms screen (mode 82): forms with a caption
// and a frame, holding command buttons, labels and text boxes; the desktop behind them; an event
// loop that dispatches clicks and keys; and a modal message box drawn on the overlay.
//
// Geometry is in character cells counted from 0. A form's row, col, height and width give its
// whole outline; its inner area is the outline less one cell on each side (the caption sits in
// the top row of the outline). A control's row and col count from 0 inside the inner area.
//
// Appearance (a flat text-mode style; rows are 16 dots, so every edge is a coloured cell):
// - A form is filled with its background colour and framed by a one-cell rim, the top row of
//   which is its title bar with the caption centred. The rim of the active form (the one on top)
//   is blue with the caption in white; the rim of any other form is dark grey with the caption
//   in light grey. A form throws a black shadow one row down and two columns right.
// - A command button (3 rows) is a raised box around its caption line: its top row and left
//   column in the lighter partner of its background, its bottom row and right column (the
//   top-right and bottom-left corners included) in the darker partner (below). The caption is
//   centred in the control's colours; the focused button's caption line is drawn inverted
//   (foreground and background swapped).
// - A label is its caption, left-aligned on its background. It cannot take the focus.
// - A text box (3 rows) is a sunken box, the button's bevel the other way round (dark top and
//   left, light bottom and right), with its text left-aligned inside; while it has the focus a
//   block caret follows the text. Printable ASCII keys append, BackSpace deletes. A text holds
//   at most kTextBoxMaxLength characters: keys typed into a full box are ignored, and a longer
//   text set by the program keeps its start.
// - The access key of a caption (the character after "&"; "&&" is a plain "&") is shown
//   without the "&" in the access-key colour, red (yellow on a red background).
// - There is no close box: a form disappears only when the program hides it.
//
// Colours. Forms use the classic text-mode colour numbers; the screen uses the PC-98's. The
// table kScreenColour maps one to the other:
//
//   forms  0 black       -> screen  0 black        forms  8 dark grey     -> screen  8 grey
//   forms  1 blue        -> screen  1 blue         forms  9 light blue    -> screen  9 light blue
//   forms  2 green       -> screen  4 green        forms 10 light green   -> screen 12 light green
//   forms  3 cyan        -> screen  5 cyan         forms 11 light cyan    -> screen 13 light cyan
//   forms  4 red         -> screen  2 red          forms 12 light red     -> screen 10 light red
//   forms  5 magenta     -> screen  3 magenta      forms 13 light magenta -> screen 11 light magenta
//   forms  6 brown       -> screen  6 yellow       forms 14 yellow        -> screen 14 light yellow
//   forms  7 light grey  -> screen 15 light grey   forms 15 white         -> screen  7 white
//
// The partners of a background, in forms colours: the lighter one is dark grey for black, 9-14
// for 1-6, light grey for dark grey and white for light grey and 9-15; the darker one is black
// for 0-6 and dark grey, dark grey for light grey, 1-6 for 9-14 and light grey for white.
//
// Input. Clicks go to the topmost form under the pointer and make it active; a click on a
// button presses it, on a text box focuses it, on a label does nothing. Keys act on the active
// form: GRPH plus an access key presses that button; Down, Right and Tab move the focus to the
// next control that can take it in tab order, Up and Left to the previous one (wrapping);
// Return presses the focused button. A form first shown focuses its first button or text box;
// hidden and shown again it keeps its focus. Clicks and keys are taken in the order they came.
//
// Virtual time: every public operation that changes the screen costs one platform step; the
// event loops wait with Machine::Idle. pc98::ProgramEnd may unwind through any of them.
//
// State provider "forms": `forms` (the visible forms, bottom to top; the message box as
// "MsgBox" while it is up) and `focus` (the focused control of the topmost one, or null).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace pc98 {

class Machine;
class TextPlane;
struct KeyEvent;

// Screen colour of each forms colour number.
inline constexpr std::array<uint8_t, 16> kScreenColour = {0,  1, 4, 5,  2,  3,  6,  15,
                                                          8, 9, 12, 13, 10, 11, 14, 7};

enum class ControlKind { kButton, kLabel, kTextBox };

// The most characters a text box holds: many times what a box on an 80-column screen shows,
// and few enough that editing and redrawing stay cheap however long a key is held.
inline constexpr size_t kTextBoxMaxLength = 255;

struct ControlLayout {
  std::string_view name;
  ControlKind kind;
  std::string_view caption;  // UTF-8; for a text box its initial text
  int row, col, height, width;
  int bg, fg;  // forms colours 0-15
};

struct FormLayout {
  std::string_view name;
  std::string_view caption;
  int row, col, height, width;
  int bg, fg;
  std::span<const ControlLayout> controls;  // in tab order
};

// What a command button does when pressed.
struct ButtonAction {
  std::string_view control;
  std::function<void()> procedure;
};

// The desktop settings in the layer's table of appearance settings.
enum DesktopSetting : int {
  kDesktopBackColour = 5,  // forms colour 0-15
  kDesktopForeColour = 6,  // forms colour 0-15
  kDesktopFillChar = 7,    // character code: 32-126 ASCII, 161-223 half-width katakana
};

enum class MessageButtons { kAbortRetryIgnore };  // results 3, 4, 5

// A message box's button: its control name, its caption (Japanese) and its result.
struct MessageBoxButton {
  std::string_view name;
  std::string_view caption;
  int result;
};
inline constexpr MessageBoxButton kAbortRetryIgnore[] = {
    {"Abort", "&A/中止", 3},
    {"Retry", "&R/再試行", 4},
    {"Ignore", "&I/無視", 5},
};
// The context of the buttons' captions in the catalogues.
inline constexpr char kMessageBoxContext[] = "MsgBox";

struct FormInstance;

class FormsLayer {
 public:
  explicit FormsLayer(Machine& machine);
  ~FormsLayer();
  FormsLayer(const FormsLayer&) = delete;
  FormsLayer& operator=(const FormsLayer&) = delete;

  // Loads a form from its layout, binds its buttons' actions and runs its load procedure. A
  // form already loaded stays as it is. The layout's texts are copied, in the current language
  // (i18n::Translate with the form's name as the context).
  void Load(const FormLayout& layout, std::span<const ButtonAction> actions = {},
            const std::function<void()>& onLoad = {});
  bool IsLoaded(std::string_view form) const;

  // Shows a loaded form on top of the others and makes it active; returns at once.
  void Show(std::string_view form);
  // Hides a form (it stays loaded, with its texts and focus); the one below becomes active.
  void Hide(std::string_view form);
  bool IsVisible(std::string_view form) const;

  // Hides the whole layer (the forms screen goes blank) and shows it again with the same forms
  // visible, in the same order, with the same focus.
  void HideLayer();
  void ShowLayer();
  bool LayerVisible() const { return layerVisible_; }

  // A control's text: a text box's text, or a caption as shown (without "&").
  void SetText(std::string_view form, std::string_view control, std::string_view utf8);
  std::string Text(std::string_view form, std::string_view control) const;

  void SetDesktop(DesktopSetting setting, int value);

  // Dispatches one pending click or key; false when none is pending.
  bool DispatchOne();
  // Dispatches events until the program ends (pc98::ProgramEnd unwinds out of it).
  [[noreturn]] void Run();

  // Shows a modal box with `text`, `title` and the buttons on the overlay, over any screen
  // mode, until one is chosen; returns its result. The buttons' captions are in the current
  // language (context "MsgBox"); `text` and `title` are the caller's. `defaultButton` (1-based) has the focus.
  int MessageBox(std::string_view text, std::string_view title, MessageButtons buttons,
                 int defaultButton);

  // Visible forms, bottom to top (none while the layer is hidden).
  std::vector<std::string> VisibleForms() const;
  // The forms the layer shows when it is visible, bottom to top, also while it is hidden.
  std::vector<std::string> LayerForms() const;
  // The focused control of the active form; "" when there is none.
  std::string FocusedControl() const;

 private:
  FormInstance& Find(std::string_view form) const;
  FormInstance* Active() const;
  void Redraw();
  void Click(int row, int col);
  void Key(const KeyEvent& key);

  Machine& machine_;
  std::vector<std::unique_ptr<FormInstance>> forms_;
  std::vector<FormInstance*> zorder_;  // visible forms, bottom to top
  bool layerVisible_ = true;
  FormInstance* messageBox_ = nullptr;  // while one is up
  int desktopBg_ = 0;
  int desktopFg_ = 7;
  char32_t desktopFill_ = U' ';
};

}  // namespace pc98
