// What the window program does with the practice record instead of running: the report page
// (written to a file, or opened in the desktop's browser), the class's report of several
// records, the export (CSV or the record's own lines) and forgetting. Each reads the record in
// bounded memory and writes its output beside the target, renamed over it once whole.
#pragma once

#include <string>
#include <vector>

namespace window {

// Each returns the exit code: 0 done, 1 when a file cannot be read or written, is not a
// regular file, or the browser cannot be started (one line on stderr saying so). `child`
// keeps that child's events only; empty keeps every event.
int WriteReport(const std::string& recordPath, const std::string& htmlPath,
                const std::string& child);
// The page goes to a new file in practice::ReportsFolder(), where forgetting finds it.
int OpenReport(const std::string& recordPath, const std::string& child);
// The class's page from several records (each a record or its .jsonl export).
int WriteClassReport(const std::vector<std::string>& recordPaths, const std::string& htmlPath);
// CSV for a path ending in .csv, else the record's own lines (JSON Lines, .jsonl).
int ExportRecord(const std::string& recordPath, const std::string& path, const std::string& child);
// Asks once on the terminal (answer read from standard input) and removes the record (or only
// the child's lines) and the report pages on "y"; anything else leaves them. Says what it did.
int ForgetRecord(const std::string& recordPath, const std::string& child);

}  // namespace window
