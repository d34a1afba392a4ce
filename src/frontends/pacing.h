// How a front end that shows the program to a person keeps virtual time in step with real
// time (the window, the web page): the same pace for both.
#pragma once

#include <cstdint>

namespace frontends {

// Virtual time between two syncs: how often input is taken and the picture looked at while
// the program runs. While it waits, input wakes the host at once whatever this is, so it only
// needs to be short against the eye; each sync that sleeps costs a wake-up.
inline constexpr int64_t kSyncNanos = 10'000'000;
// How far virtual time may lag behind real time before the lag is given up rather than caught
// up in a burst.
inline constexpr int64_t kMaxLagNanos = 50'000'000;

}  // namespace frontends
