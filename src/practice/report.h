// The report page for the adult: one self-contained HTML page (inline SVG pictures, no script,
// nothing loaded from elsewhere), each picture with plain words under it. It is styled by
// attributes alone, no CSS, so that it shows as it is also under the web page's content
// security policy, which its documents inherit there.
#pragma once

#include <string>

#include "practice/record_events.h"
#include "practice/report_texts.h"

namespace practice {

std::string ReportPage(const Record& record, Language language);

}  // namespace practice
