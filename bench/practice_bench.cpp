// The practice record's report: a year of daily practice read and made into the report page
// (budget: under 100 ms), and the size of that year's record.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

#include "practice/record_events.h"
#include "practice/report.h"
#include "practice/summary.h"

namespace {

// One line of the record at second `s` of day `day`, with the event's other members.
std::string Line(int64_t day, int s, const std::string& rest) {
  char t[64];
  std::snprintf(t, sizeof t, "%s %02d:%02d:%02d.250+09:00", practice::DayText(day).c_str(),
                s / 3600, s / 60 % 60, s % 60);
  t[10] = 'T';
  return std::string("{\"t\":\"") + t + "\"," + rest + "}\n";
}

// A year of 20 minutes a day: the complement exercise (30 keys, a wrong one in five), three
// races of 10 problems, a falling-tile game of 32 bars and a drill of 30 questions.
std::string AYearOfDailyPractice() {
  std::string text;
  const int64_t first = practice::DayNumber("2026-01-01");
  for (int64_t day = first; day < first + 365; ++day) {
    int s = 17 * 3600;
    auto at = [&](int step, const std::string& rest) {
      s += step;
      text += Line(day, s, rest);
    };
    at(0, R"("e":"session_start")");
    at(2, R"("e":"enter","x":"ComplementWithNumbers")");
    for (int i = 0; i < 30; ++i) {
      const int shown = 1 + (i + day) % 4;
      const bool wrong = i % 5 == 0;
      at(6, R"("e":"complement_answer","shown":)" + std::to_string(shown) + R"(,"key":")" +
                std::to_string(wrong ? shown : 5 - shown) + R"(","right":)" +
                (wrong ? "false" : "true") + R"(,"ms":2310,"hint":false)");
    }
    at(3, R"("e":"leave","x":"ComplementWithNumbers","ms":183000)");
    at(2, R"("e":"enter","x":"RunRaceGame")");
    for (int game = 0; game < 3; ++game) {
      for (int i = 0; i < 10; ++i) {
        at(7, R"("e":"race_answer","a":7,"b":2,"key":"5","right":true,"ms":3120)");
      }
      at(5, std::string(R"("e":"race_end","result":")") + (game == 1 ? "lost" : "won") +
                R"(","ms":75000)");
    }
    at(4, R"("e":"leave","x":"RunRaceGame","ms":240000)");
    at(2, R"("e":"enter","x":"FallingTileGame")");
    for (int i = 0; i < 32; ++i) {
      at(9, R"("e":"bar","len":)" + std::to_string(1 + i % 4) + R"(,"col":)" +
                std::to_string(12 - 4 * (i % 4)) + R"(,"hit":)" + (i % 3 ? "true" : "false") +
                R"(,"speed":5)");
    }
    at(4, R"("e":"leave","x":"FallingTileGame","ms":300000)");
    at(2, R"("e":"enter","x":"RunSubtractionDrill")");
    for (int i = 0; i < 30; ++i) {
      at(14, R"("e":"drill_question","drill":"UpTo9","a":8,"b":3,"ms":4200)");
    }
    at(3, R"("e":"leave","x":"RunSubtractionDrill","ms":425000)");
    at(2, R"("e":"session_end","ms":1200000)");
  }
  return text;
}

void BM_ReportAYearOfDailyPractice(benchmark::State& state) {
  const std::string year = AYearOfDailyPractice();
  size_t events = 0;
  for (auto _ : state) {
    const practice::Record record = practice::ReadEvents(year);
    events = record.events.size();
    benchmark::DoNotOptimize(practice::ReportPage(record, practice::kEnglish));
  }
  state.counters["record_MB"] = static_cast<double>(year.size()) / 1e6;
  state.counters["events"] = static_cast<double>(events);
}
BENCHMARK(BM_ReportAYearOfDailyPractice)->Unit(benchmark::kMillisecond);

}  // namespace
