// The practice record in the web page: each event goes to the page's store (web/record.js,
// IndexedDB), and the page has the report page and the CSV made here, by the same code as the
// window's.
#include <emscripten.h>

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

namespace webfront::practice_page {

tile9::RecordSink Sink() {
  tile9_practice_attach();
  return [wall = practice::PacedWallClock(), stamp = practice::RecordStamp{practice::NewSessionId(), ""}](
             int64_t nanos, const std::string& json) mutable {
    tile9_practice_add(practice::StampedLine(wall.At(nanos), stamp, json).c_str());
  };
}

}  // namespace webfront::practice_page

extern "C" {

// The report page on the record's text, in the program's language (the page's).
EMSCRIPTEN_KEEPALIVE const char* tile9_practice_report(const char* record) {
  static std::string html;
  html = practice::ReportPage(practice::ReadEvents(record), i18n::CurrentLanguage());
  return html.c_str();
}

EMSCRIPTEN_KEEPALIVE const char* tile9_practice_csv(const char* record) {
  static std::string csv;
  csv = practice::RecordCsv(practice::ReadEvents(record));
  return csv.c_str();
}

}  // extern "C"
