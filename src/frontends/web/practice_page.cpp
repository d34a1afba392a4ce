// The practice record in the web page: each event goes to the page's store (web/record.js,
// IndexedDB) stamped with the session and the child the page has chosen, and the page has the
// report page and the CSV made here, by the same code as the window's.
#include <emscripten.h>

#include <memory>
#include <string>

#include "frontends/web/practice_page.h"
#include "i18n/translate.h"
#include "practice/csv_export.h"
#include "practice/record_events.h"
#include "practice/report.h"
#include "practice/report_texts.h"
#include "practice/wall_clock.h"

EM_JS(void, tile9_practice_attach, (), {
  if (window.tile9Practice) window.tile9Practice.attach(Module);
});

EM_JS(void, tile9_practice_add, (const char* line), {
  if (window.tile9Practice) window.tile9Practice.add(UTF8ToString(line));
});

namespace {

// This page load's session, and the child the page says is practising.
practice::RecordStamp& Stamp() {
  static practice::RecordStamp stamp{practice::NewSessionId(), ""};
  return stamp;
}

// The class report being made: one record after another (tile9_practice_class_*).
std::unique_ptr<practice::ClassReportBuilder>& ClassReport() {
  static std::unique_ptr<practice::ClassReportBuilder> builder;
  return builder;
}

int64_t Today() { return practice::LocalDay(practice::WallNowMs()); }

}  // namespace

namespace webfront::practice_page {

tile9::RecordSink Sink() {
  tile9_practice_attach();
  Stamp();
  return [wall = practice::PacedWallClock()](int64_t nanos, const std::string& json) mutable {
    tile9_practice_add(practice::StampedLine(wall.At(nanos), Stamp(), json).c_str());
  };
}

}  // namespace webfront::practice_page

extern "C" {

// The child practising from now on: 1 when `name` may name a child (practice::ValidChildName),
// or is empty for none; 0, and no child, otherwise.
EMSCRIPTEN_KEEPALIVE int tile9_practice_set_child(const char* name) {
  const bool valid = practice::ValidChildName(name);
  Stamp().child = valid ? name : "";
  return valid || name[0] == '\0';
}

EMSCRIPTEN_KEEPALIVE int tile9_practice_valid_child(const char* name) {
  return practice::ValidChildName(name);
}

// The report page on the record's text, of `child`'s events (every event for ""), in the
// program's language (the page's).
EMSCRIPTEN_KEEPALIVE const char* tile9_practice_report(const char* record, const char* child) {
  static std::string html;
  html = practice::ReportPage(record, i18n::CurrentLanguage(), Today(), child);
  return html.c_str();
}

EMSCRIPTEN_KEEPALIVE const char* tile9_practice_csv(const char* record, const char* child) {
  static std::string csv;
  csv = practice::RecordCsv(record, i18n::CurrentLanguage(), child);
  return csv.c_str();
}

// The class report of several records (the exports of the class's devices): started, each
// record added with its name (the child of its events that name none), then the page.
EMSCRIPTEN_KEEPALIVE void tile9_practice_class_start() {
  ClassReport() = std::make_unique<practice::ClassReportBuilder>(i18n::CurrentLanguage(), Today());
}

EMSCRIPTEN_KEEPALIVE void tile9_practice_class_add(const char* name, const char* record) {
  practice::ClassReportBuilder& builder = *ClassReport();
  builder.StartRecord(name);
  practice::RecordReader reader([&builder](const practice::Event& e, std::string_view) { builder.Add(e); });
  reader.Feed(record);
  reader.Finish();
  builder.SetAside(reader.Counts());
}

EMSCRIPTEN_KEEPALIVE const char* tile9_practice_class_report() {
  static std::string html;
  html = ClassReport()->Page();
  ClassReport().reset();
  return html.c_str();
}

}  // extern "C"
