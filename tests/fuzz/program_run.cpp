// The whole program driven by the input as keys, clicks and waits in virtual time, from its
// start: whatever comes, it neither fails a check nor stops the harness with an error. An
// input gives at most 300 events and 20 virtual minutes.
#include <sstream>
#include <string>

#include "fuzz_target.h"
#include "platform/keys.h"
#include "replay/replay.h"

namespace {

using tile9fuzz::Require;

constexpr const char* kKeys[] = {"Return", "Esc",  "Space", "Tab", "BackSpace", "Up",  "Down",
                                 "Left",   "Right", "F1",   "F4",  "F5",        "F6",  "F10",
                                 "0",      "1",     "2",    "3",   "4",         "5",   "6",
                                 "7",      "8",     "9",    "a",   "R",         "A",   "I"};

// Script lines made from the input, one per event, while the input lasts.
class FuzzLines final : public replay::LineSource {
 public:
  FuzzLines(const uint8_t* data, size_t size) : in_(data, size) {}

  bool Next(pc98::Machine&, std::string& line) override {
    if (in_.Empty() || ++events_ > 300 || waited_ > 1200) return false;
    const uint8_t what = in_.Byte();
    const uint8_t value = in_.Byte();
    line.clear();
    switch (what % 8) {
      case 0:
      case 1:
      case 2:
        line.append("key ").append(kKeys[value % std::size(kKeys)]);
        break;
      case 3: {
        line.append("grph ").push_back(static_cast<char>(33 + value % 94));
        break;
      }
      case 4:
        line.append("click ").append(std::to_string(1 + value % 25)).append(" ");
        line.append(std::to_string(1 + in_.Below(80)));
        break;
      case 5:
        line.append("type ").append(1 + value % 20, static_cast<char>('0' + value % 10));
        break;
      case 6:
        line.append("state -");
        break;
      default: {
        const double seconds = value < 200 ? value / 50.0 : (value - 199) * 5.0;
        waited_ += seconds;
        std::ostringstream wait;
        wait << "wait " << seconds;
        line = wait.str();
        break;
      }
    }
    return true;
  }

 private:
  tile9fuzz::Input in_;
  int events_ = 0;
  double waited_ = 0;
};

}  // namespace

TILE9_FUZZ_TARGET(program_run) {
  FuzzLines lines(data, size);
  replay::Options options;
  options.outDir = "/nonexistent";  // nothing is written: no shot, no named state
  std::ostringstream answers, errors;
  const int code = replay::RunLines(lines, options, answers, errors, nullptr);
  if (code != 0) std::fprintf(stderr, "%s", errors.str().c_str());
  Require(code == 0, "the harness stopped with an error");
  return 0;
}
