// The tests see the program in Japanese, its own language, whatever the locale of the machine
// that runs them: the harness binaries they start follow the locale variables, so these are
// cleared before any test runs. Tests of another language set their language themselves.
#include <cstdlib>
#include <initializer_list>

namespace {

const bool kCleared = [] {
  for (const char* name : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"}) unsetenv(name);
  return true;
}();

}  // namespace
