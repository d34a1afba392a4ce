#include "platform/keys.h"

namespace pc98 {

const char* KeyName(int code) {
  static const char* const kFunction[] = {"F1", "F2", "F3", "F4", "F5",
                                          "F6", "F7", "F8", "F9", "F10"};
  static char printable[96][2];
  switch (code) {
    case kKeyBackSpace: return "BackSpace";
    case kKeyTab: return "Tab";
    case kKeyReturn: return "Return";
    case kKeyEsc: return "Esc";
    case kKeyRight: return "Right";
    case kKeyLeft: return "Left";
    case kKeyUp: return "Up";
    case kKeyDown: return "Down";
    case kKeySpace: return "Space";
    default: break;
  }
  if (code >= kKeyF1 && code <= kKeyF10) return kFunction[code - kKeyF1];
  if (code > 32 && code < 127) {
    printable[code - 32][0] = static_cast<char>(code);
    return printable[code - 32];
  }
  return "";
}

int KeyCode(std::string_view name) {
  static constexpr int kNamed[] = {kKeyReturn, kKeyEsc,  kKeySpace, kKeyTab,  kKeyBackSpace,
                                   kKeyUp,     kKeyDown, kKeyLeft,  kKeyRight};
  for (int code : kNamed) {
    if (name == KeyName(code)) return code;
  }
  for (int n = 1; n <= 10; ++n) {
    if (name == KeyName(FunctionKey(n))) return FunctionKey(n);
  }
  if (name.size() == 1 && name[0] > 32 && name[0] < 127) return name[0];
  return -1;
}

}  // namespace pc98
