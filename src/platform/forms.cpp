// The forms layer: loaded forms, their order on the screen, the desktop and the event loop.
#include "platform/forms.h"

#include <algorithm>
#include <cassert>

#include "i18n/translate.h"
#include "platform/forms_internal.h"
#include "platform/machine.h"
#include "platform/text.h"

namespace pc98 {

namespace {

char32_t FillCharacter(int code) {
  if (code >= 32 && code < 127) return static_cast<char32_t>(code);
  if (code >= 0xA1 && code <= 0xDF) return static_cast<char32_t>(0xFF61 + (code - 0xA1));
  return U' ';
}

// A text box's text: no access key, at most kTextBoxMaxLength characters.
Caption TextBoxText(std::string_view utf8) {
  Caption text{DecodeUtf8(utf8)};
  if (text.text.size() > kTextBoxMaxLength) text.text.resize(kTextBoxMaxLength);
  return text;
}

}  // namespace

FormsLayer::FormsLayer(Machine& machine) : machine_(machine) {
  // The provider lives as long as the machine that owns this layer.
  machine_.SetStateProvider("forms", [this](StateWriter& out) {
    out.StrList("forms", VisibleForms());
    const std::string focus = FocusedControl();
    if (focus.empty()) {
      out.Null("focus");
    } else {
      out.Str("focus", focus);
    }
  });
}

FormsLayer::~FormsLayer() = default;

FormInstance& FormsLayer::Find(std::string_view form) const {
  for (const auto& f : forms_) {
    if (f->name == form) return *f;
  }
  assert(false && "no such form loaded");
  return *forms_.front();
}

FormInstance* FormsLayer::Active() const { return zorder_.empty() ? nullptr : zorder_.back(); }

void FormsLayer::Load(const FormLayout& layout, std::span<const ButtonAction> actions,
                      const std::function<void()>& onLoad) {
  if (IsLoaded(layout.name)) return;
  assert(layout.height >= 3 && layout.width >= 3 && "a form needs room for its frame");
  auto form = std::make_unique<FormInstance>();
  form->name = layout.name;
  form->caption = DecodeUtf8(i18n::Translate(layout.name, layout.caption));
  form->row = layout.row;
  form->col = layout.col;
  form->height = layout.height;
  form->width = layout.width;
  form->bg = layout.bg;
  form->fg = layout.fg;
  for (const ControlLayout& c : layout.controls) {
    ControlInstance ctl{
        std::string(c.name), c.kind, c.row, c.col, c.height, c.width, c.bg, c.fg, {}, {}};
    const std::string_view caption = i18n::Translate(layout.name, c.caption);
    ctl.caption = c.kind == ControlKind::kTextBox ? TextBoxText(caption) : ParseCaption(caption);
    form->controls.push_back(std::move(ctl));
  }
  for (const ButtonAction& a : actions) {
    auto it = std::find_if(form->controls.begin(), form->controls.end(),
                           [&](const ControlInstance& c) { return c.name == a.control; });
    assert(it != form->controls.end() && it->kind == ControlKind::kButton &&
           "an action belongs to a button of the form");
    it->action = a.procedure;
  }
  forms_.push_back(std::move(form));
  machine_.Operation();
  if (onLoad) onLoad();
}

bool FormsLayer::IsLoaded(std::string_view form) const {
  return std::any_of(forms_.begin(), forms_.end(), [&](const auto& f) { return f->name == form; });
}

void FormsLayer::Show(std::string_view form) {
  FormInstance& f = Find(form);
  if (!f.everShown) {
    f.everShown = true;
    f.focus = f.FirstFocusable();
  }
  std::erase(zorder_, &f);
  zorder_.push_back(&f);
  Redraw();
  machine_.Operation();
}

void FormsLayer::Hide(std::string_view form) {
  FormInstance& f = Find(form);
  std::erase(zorder_, &f);
  Redraw();
  machine_.Operation();
}

bool FormsLayer::IsVisible(std::string_view form) const {
  return std::any_of(zorder_.begin(), zorder_.end(),
                     [&](const FormInstance* f) { return f->name == form; });
}

void FormsLayer::HideLayer() {
  layerVisible_ = false;
  machine_.DropClicks();
  Redraw();
  machine_.Operation();
}

void FormsLayer::ShowLayer() {
  layerVisible_ = true;
  Redraw();
  machine_.Operation();
}

void FormsLayer::SetText(std::string_view form, std::string_view control, std::string_view utf8) {
  FormInstance& f = Find(form);
  auto it = std::find_if(f.controls.begin(), f.controls.end(),
                         [&](const ControlInstance& c) { return c.name == control; });
  assert(it != f.controls.end() && "no such control on the form");
  it->caption = it->kind == ControlKind::kTextBox ? TextBoxText(utf8) : ParseCaption(utf8);
  Redraw();
  machine_.Operation();
}

std::string FormsLayer::Text(std::string_view form, std::string_view control) const {
  const FormInstance& f = Find(form);
  for (const ControlInstance& c : f.controls) {
    if (c.name == control) return EncodeUtf8(c.caption.text);
  }
  assert(false && "no such control on the form");
  return {};
}

void FormsLayer::SetDesktop(DesktopSetting setting, int value) {
  switch (setting) {
    case kDesktopBackColour: desktopBg_ = value & 15; break;
    case kDesktopForeColour: desktopFg_ = value & 15; break;
    case kDesktopFillChar: desktopFill_ = FillCharacter(value); break;
  }
  Redraw();
  machine_.Operation();
}

void FormsLayer::Redraw() {
  TextPlane& screen = machine_.FormsScreen();
  if (!layerVisible_) {
    screen.Clear();
  } else {
    DrawDesktop(screen, desktopBg_, desktopFg_, desktopFill_);
    for (const FormInstance* f : zorder_) DrawForm(screen, *f, f == zorder_.back());
  }
  machine_.Touch();
}

bool FormsLayer::DispatchOne() {
  Machine::Input input;
  if (!machine_.ReadInput(input)) return false;
  if (input.click) {
    Click(input.row, input.col);
  } else {
    Key(input.key);
  }
  machine_.Operation();
  return true;
}

void FormsLayer::Run() {
  for (;;) {
    if (!DispatchOne()) machine_.Idle(Machine::kNever);
  }
}

void FormsLayer::Click(int row, int col) {
  if (!layerVisible_) return;
  const int row0 = row - 1, col0 = col - 1;
  auto hit = std::find_if(zorder_.rbegin(), zorder_.rend(),
                          [&](const FormInstance* f) { return f->Contains(row0, col0); });
  if (hit == zorder_.rend()) return;
  FormInstance& form = **hit;
  bool changed = false;
  if (&form != Active()) {
    std::erase(zorder_, &form);
    zorder_.push_back(&form);
    changed = true;
  }
  const InputOutcome out = ApplyClick(form, row0, col0);
  if (changed || out.changed) Redraw();
  if (out.press >= 0 && form.controls[out.press].action) form.controls[out.press].action();
}

void FormsLayer::Key(const KeyEvent& key) {
  FormInstance* form = layerVisible_ ? Active() : nullptr;
  if (form == nullptr) return;
  const InputOutcome out = ApplyKey(*form, key);
  if (out.changed) Redraw();
  if (out.press >= 0 && form->controls[out.press].action) form->controls[out.press].action();
}

std::vector<std::string> FormsLayer::VisibleForms() const {
  std::vector<std::string> names;
  if (layerVisible_) {
    for (const FormInstance* f : zorder_) names.push_back(f->name);
  }
  if (messageBox_ != nullptr) names.push_back(messageBox_->name);
  return names;
}

std::vector<std::string> FormsLayer::LayerForms() const {
  std::vector<std::string> names;
  for (const FormInstance* f : zorder_) names.push_back(f->name);
  return names;
}

std::string FormsLayer::FocusedControl() const {
  const FormInstance* form =
      messageBox_ != nullptr ? messageBox_ : (layerVisible_ ? Active() : nullptr);
  if (form == nullptr || form->focus < 0) return {};
  return form->controls[form->focus].name;
}

}  // namespace pc98
