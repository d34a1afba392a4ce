// End-to-end support for the race game: a race played through a harness session, with the
// times counted from the start key, and readers for the cells and colours of a shot's text.
#pragma once

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "platform/machine.h"
#include "replay_support.h"

namespace tile9test {

inline constexpr const char* kRaceTitle = "けいさん　きょうそう　ゲーム";
inline constexpr const char* kRacePrompt = "なにか　キーを　おすと　ゲームが　はじまります。";
inline constexpr const char* kComputerWon = "コンピューターの　かち！";
inline constexpr const char* kChildWon = "あなたの　かち！";

inline int StateInt(const std::string& state, const std::string& key) {
  return static_cast<int>(JsonNumber(state, key));
}

// Whether a shot shows `text` from (row, col) on (whatever stands around it), drawn in text
// colour `colour` over the graphics: every pixel of its cells that differs from the graphics
// plane has that colour.
testing::AssertionResult ShowsInColourAt(const ReplayRun& run, const std::string& shot, int row,
                                         int col, const std::string& text, int colour = 7);
// Whether columns `from` to `to` of a row are blank.
testing::AssertionResult BlankAt(const ReplayRun& run, const std::string& shot, int row, int from,
                                 int to);

// A session at the main menu, for races: Start enters the game and presses the start key;
// times are given in seconds after that key, which also enables the computer's tick.
class RaceSession {
 public:
  explicit RaceSession(const std::string& clock = "10:00:00") : session_(clock) {}

  // GRPH+8, the calibration and the title's 2 seconds, then `key` at the prompt.
  void Start(const std::string& key = "Space");
  // From the end box: `choice` (a script line) that plays again, the title's 2 seconds, then
  // `key` at the prompt.
  void Restart(const std::string& choice, const std::string& key = "Space");
  // The state at `t` seconds after the start key (time runs on to there, not back).
  std::string At(double t);
  // The state now, and after `seconds` more.
  std::string State() { return session_.State(); }
  std::string StateAfter(double seconds) { return session_.StateAfter(seconds); }
  double Now();
  // Seconds since the start key.
  double SinceStart() { return Now() - startKey_; }
  void Key(const std::string& name) { Send("key " + name); }
  // The digit key of the right answer to the child's problem in `state`.
  static std::string RightKey(const std::string& state);
  // A digit key that is not the right answer.
  static std::string WrongKey(const std::string& state, int which = 1);
  // Writes shot `name` now; the run reads it back.
  void Shot(const std::string& name) { Send("shot " + name); }
  std::string Send(const std::string& line) { return session_.Send(line); }
  void Wait(double seconds) { session_.Wait(seconds); }
  int Finish() { return session_.Finish(); }
  const ReplayRun& run() const { return session_.run(); }
  double StartKeyTime() const { return startKey_; }

 private:
  // Waits `seconds` for the prompt, checks it and presses `key`.
  void PressAtPrompt(double seconds, const std::string& key);

  ReplaySession session_;
  double startKey_ = 0;
};

// Log lines "T randomize N" as (T, N), in order.
struct Reseed {
  double time;
  int seed;
};
std::vector<Reseed> Reseeds(const ReplayRun& run);

// The problem rule fed with the seeds a procedure logged, on a machine's generator of its own,
// which starts as the program's does: reseed and draw the minuend until it differs from the
// previous one, then draw the subtrahend until it is not larger. Every reseed but the last must
// have given the previous minuend again.
class ProblemTwin {
 public:
  struct Problem {
    int minuend, subtrahend;
    bool operator==(const Problem&) const = default;
  };
  Problem Make(const std::vector<int>& seeds, int& previousMinuend);

 private:
  pc98::Machine machine_;
};

inline std::ostream& operator<<(std::ostream& out, const ProblemTwin::Problem& p) {
  return out << p.minuend << " - " << p.subtrahend;
}

}  // namespace tile9test
