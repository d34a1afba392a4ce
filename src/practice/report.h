// The report page for the adult: one self-contained HTML page (inline SVG pictures and style,
// no script, nothing loaded from elsewhere), each picture with plain words under it.
#pragma once

#include <string>

#include "practice/record_events.h"
#include "practice/report_texts.h"

namespace practice {

std::string ReportPage(const Record& record, Language language);

}  // namespace practice
