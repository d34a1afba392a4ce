// The web page's practice record (practice_page.cpp, web/record.js).
#pragma once

#include "kit/record.h"

namespace webfront::practice_page {

// Connects the program to the page's store and returns the sink that hands each event to it,
// its wall time counted from now.
tile9::RecordSink Sink();

}  // namespace webfront::practice_page
