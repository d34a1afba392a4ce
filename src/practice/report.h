// The report page for the adult: one self-contained HTML page (inline SVG pictures, no script,
// nothing loaded from elsewhere), each picture with plain words under it. It is styled by
// attributes alone, no CSS, so that it shows as it is also under the web page's content
// security policy, which its documents inherit there.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "practice/record_events.h"
#include "practice/report_texts.h"

namespace practice {

// The report of one record, made from its events as they are read, in bounded memory.
// `today` is the local day the report is made on (LocalDay(WallNowMs()) in wall_clock.h): the
// last 30 days end with it. `child` keeps that child's events only; empty keeps every event.
class ReportBuilder {
 public:
  ReportBuilder(Language language, int64_t today, std::string child = "");
  ~ReportBuilder();
  ReportBuilder(const ReportBuilder&) = delete;
  ReportBuilder& operator=(const ReportBuilder&) = delete;
  // Every event as the reader gives it, in the record's order.
  void Add(const Event& event);
  // The reader's counts of the lines it set aside, once the record is read.
  void SetAside(const ReadCounts& counts);
  std::string Page() const;

 private:
  struct State;
  State* state_;
};

// The children a class's page holds at most (a class or two): the lines of any further child
// are left out and counted, so that a record naming a child on each line reads in bounded
// memory.
inline constexpr size_t kMaxClassChildren = 100;
// The sessions a class's report remembers, to count a session that two records hold (two
// exports of one device, the later holding the earlier) once.
inline constexpr size_t kMaxClassSessions = 1 << 18;

// The class's report: several records (the exports a teacher collects), a row per child, then
// each child's own report.
class ClassReportBuilder {
 public:
  ClassReportBuilder(Language language, int64_t today);
  ~ClassReportBuilder();
  ClassReportBuilder(const ClassReportBuilder&) = delete;
  ClassReportBuilder& operator=(const ClassReportBuilder&) = delete;
  // The events of one more record follow; `name` is the child of its events that name none
  // (the record's file name without its folder and extension).
  void StartRecord(std::string name);
  void Add(const Event& event);
  void SetAside(const ReadCounts& counts);
  std::string Page() const;

 private:
  struct State;
  State* state_;
};

// The report of a record's whole text (the web page, the tests).
std::string ReportPage(std::string_view recordText, Language language, int64_t today,
                       std::string_view child = "");
// The class's report of records' whole texts, each with its name as in StartRecord.
std::string ClassReportPage(const std::vector<std::pair<std::string, std::string>>& records,
                            Language language, int64_t today);

}  // namespace practice
