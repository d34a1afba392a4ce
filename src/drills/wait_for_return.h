// The drills' wait for the child: Return goes on, ESC leaves.
#pragma once

namespace tile9 {

// Reads keys without waiting until Return (true) or ESC (false); every other key is consumed
// and ignored.
bool WaitForReturn();

}  // namespace tile9
