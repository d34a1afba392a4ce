// What the window program does with the practice record instead of running: the report page
// (written to a file, or opened in the desktop's browser), the CSV export and forgetting.
#pragma once

#include <string>

namespace window {

// Each returns the exit code: 0 done, 1 when a file cannot be read or written or the browser
// cannot be started (one line on stderr saying so).
int WriteReport(const std::string& recordPath, const std::string& htmlPath);
int OpenReport(const std::string& recordPath);
int ExportRecord(const std::string& recordPath, const std::string& csvPath);
// Asks once on the terminal (answer read from standard input) and removes the record on "y";
// anything else leaves it.
int ForgetRecord(const std::string& recordPath);

}  // namespace window
