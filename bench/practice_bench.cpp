// The practice record's report: a year of daily practice read and made into the report page
// (budget: under 100 ms), and the size of that year's record; the report of a 200 MB record
// read in pieces as from its file (budgets: under 2 s, and a peak of the whole process's
// resident memory under 32 MB).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <fstream>
#include <string>

#include "practice/record_events.h"
#include "practice/report.h"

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

const int64_t kYearsLastDay = practice::DayNumber("2026-12-31");

void BM_ReportAYearOfDailyPractice(benchmark::State& state) {
  const std::string year = AYearOfDailyPractice();
  for (auto _ : state) {
    benchmark::DoNotOptimize(practice::ReportPage(year, practice::kEnglish, kYearsLastDay));
  }
  state.counters["record_MB"] = static_cast<double>(year.size()) / 1e6;
}
BENCHMARK(BM_ReportAYearOfDailyPractice)->Unit(benchmark::kMillisecond);

// A figure of /proc/self/status in MB ("VmHWM": the peak of resident memory).
double StatusMB(const std::string& name) {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.compare(0, name.size() + 1, name + ":") == 0) {
      return std::stod(line.substr(name.size() + 1)) / 1024;  // kB
    }
  }
  return 0;
}

// Starts the process's peak of memory anew from what it holds now (Linux: clear_refs 5).
bool ResetPeak() {
  std::ofstream clear("/proc/self/clear_refs");
  clear << "5";
  clear.close();
  return static_cast<bool>(clear);
}

// A record of 200 MB, as from a file read 64 KiB at a time: the year of daily practice again
// and again, each time in sessions of their own (by a session id of the round), through the
// reader into the report's builder. Only a year's text and a piece are held, never the record.
void BM_ReportOf200MBRecord(benchmark::State& state) {
  constexpr size_t kRecordBytes = 200'000'000, kPiece = 64 * 1024;
  const std::string year = AYearOfDailyPractice();
  // The process's peak of resident memory while the report was made: the program, the year's
  // text and what reading and reporting took (-1: it could not be measured).
  double peakMB = -1;
  int64_t events = 0, setAside = 0;
  for (auto _ : state) {
    state.PauseTiming();
    const bool reset = ResetPeak();
    state.ResumeTiming();
    practice::ReportBuilder builder(practice::kEnglish, kYearsLastDay);
    practice::RecordReader reader([&builder](const practice::Event& e, std::string_view) {
      builder.Add(e);
    });
    std::string piece;
    size_t fed = 0;
    for (int round = 0; fed < kRecordBytes; ++round) {
      // Each line of the round gets the round's session after its time.
      const std::string session = ",\"session\":\"round" + std::to_string(round) + "\"";
      for (size_t at = 0; at < year.size() && fed < kRecordBytes;) {
        const size_t end = year.find('\n', at) + 1;
        const size_t time = year.find("\",", at) + 1;  // the end of "t"'s value
        piece.append(year, at, time - at).append(session).append(year, time, end - time);
        at = end;
        if (piece.size() >= kPiece) {
          reader.Feed(piece);
          fed += piece.size();
          piece.clear();
        }
      }
    }
    reader.Feed(piece);
    reader.Finish();
    builder.SetAside(reader.Counts());
    benchmark::DoNotOptimize(builder.Page());
    events = reader.Counts().events;
    setAside = reader.Counts().SetAside();
    state.PauseTiming();
    if (reset) peakMB = std::max(peakMB, StatusMB("VmHWM"));
    state.ResumeTiming();
  }
  state.counters["record_MB"] = static_cast<double>(kRecordBytes) / 1e6;
  state.counters["peak_MB"] = peakMB;
  state.counters["events"] = static_cast<double>(events);
  state.counters["set_aside"] = static_cast<double>(setAside);
}
BENCHMARK(BM_ReportOf200MBRecord)->Unit(benchmark::kMillisecond);

}  // namespace
