/*
 * Polls the keyboard until one of two keys decides the result.
 */
#include "drills/wait_for_return.h"

#include "platform/pc98.h"

namespace tile9 {

bool WaitForReturn() {
  for (;;) {
    const int key = pc98::InKey();
    if (key == pc98::kKeyEsc) return false;
    if (key == pc98::kKeyReturn) return true;
  }
}

}  // namespace tile9
