// tile9-replay --monkey: drives the whole program with random input for hours of virtual time
// and stops at the first sign of trouble with a replay script that shows it.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <string>

namespace replay {

struct MonkeyOptions {
  uint64_t seed = 0;
  double hours = 1;    // virtual hours, over as many program runs as they take
  std::string outDir;  // run.txt while running; failure.txt when something went wrong
  // The most real seconds one virtual hour may take, measured over 10 virtual minutes.
  double maxRealPerHour = 120;
  // Real seconds without any virtual time passing before the program counts as hung.
  double stallSeconds = 120;
  // Scales every screen's bound for its way back to the menu (below 1 to see the check fire).
  double boundScale = 1;
};

// Runs the program again and again (each run from start-up at the clock 10:00:00, ended by
// ComEND after about 150 random inputs) until `hours` of virtual time have passed. Prints the
// seed, then the screens reached and how often on `out`. Returns 0, or 1 after a failure:
// a crash, a failed check, a screen that does not get back to the menu in its bounded time,
// real time per virtual hour past the bound, or no progress at all; the failed run's script is
// then DIR/failure.txt, and `tile9-replay DIR/failure.txt --out D` plays it again.
int RunMonkey(const MonkeyOptions& options, std::ostream& out, std::ostream& err);

}  // namespace replay
