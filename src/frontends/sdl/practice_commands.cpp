/*
 * Carries out the practice record's commands: writing a report page for one record or for several,
 * showing a page in the browser, exporting the record, and removing it after a question on the
 * terminal. Reports and exports run inside Guarded, which turns a lack of memory into an ordinary
 * failure, and they take their events from Read, which streams a record into a callback. Pages are
 * built whole in memory before the output is replaced, while an export is written as the record is
 * read and committed at the end. Each command returns the process's exit code, 0 or 1.
 */
#include "frontends/sdl/practice_commands.h"

#include <spawn.h>
#include <sys/wait.h>
#include <fcntl.h>
#include <unistd.h>

#include <cctype>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <new>

#include "frontends/sdl/command_texts.h"
#include "i18n/translate.h"
#include "practice/csv_export.h"
#include "practice/record_file.h"
#include "practice/report.h"
#include "practice/report_texts.h"
#include "practice/wall_clock.h"

extern char** environ;

namespace window {

namespace {

// Takes the message without prefix or newline and returns 1, so that a caller can report and leave
// in one statement.
int Failed(const std::string& line) {
  std::fprintf(stderr, "tile9: %s\n", line.c_str());
  return 1;
}

// A file too large for the limit on file sizes is a write error, not a signal.
void WriteErrorsAsErrors() { std::signal(SIGXFSZ, SIG_IGN); }

// The size test must come first: for "a" and ".csv" the subtraction 1 - 4 would wrap round and
// compare would throw. Case counts, so "F.CSV" does not end in ".csv".
bool EndsWith(const std::string& text, const std::string& end) {
  return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// Reads the record at `path` into `sink` in bounded memory; false with one line on stderr.
// The lines set aside are counted on stderr too.
bool Read(const std::string& path, const practice::RecordReader::Sink& sink,
          practice::ReadCounts& counts) {
  practice::RecordReader reader(sink);
  std::string error;
  if (!practice::ReadRecordFile(path, reader, error)) {
    Failed(error);
    return false;
  }
  reader.Finish();
  // `counts` is filled only on success; a failed read leaves the caller's value as it was.
  counts = reader.Counts();
  if (counts.SetAside() > 0) {
    // Counted puts the number in as {1}, so the path becomes {2}.
    std::fprintf(stderr, "tile9: %s\n",
                 Counted(kLinesSetAside, static_cast<uint64_t>(counts.SetAside()), {path}).c_str());
  }
  return true;
}

// The report page of the record at `recordPath`; false with one line on stderr.
bool MakeReport(const std::string& recordPath, const std::string& child, std::string& page) {
  // The page takes its language from the environment, not from the current language, which main
  // has set for the terminal's lines.
  practice::ReportBuilder builder(i18n::ChooseLanguageFromEnvironment(),
                                  practice::LocalDay(practice::WallNowMs()), child);
  practice::ReadCounts counts;
  if (!Read(recordPath, [&builder](const practice::Event& event, std::string_view) {
        builder.Add(event);
      }, counts)) {
    return false;
  }
  builder.SetAside(counts);
  page = builder.Page();
  return true;
}

// `run` with the memory it takes refused as one line, never an abort.
template <typename Run>
int Guarded(Run run) {
  // Ignoring the signal makes a write past the size limit fail with EFBIG, so it reaches the usual
  // error path instead of ending the process.
  WriteErrorsAsErrors();
  try {
    return run();
  } catch (const std::bad_alloc&) {
    return Failed(Said(kNoMemory));
  }
}

}  // namespace

int WriteReport(const std::string& recordPath, const std::string& htmlPath,
                const std::string& child) {
  return Guarded([&] {
    std::string page, error;
    if (!MakeReport(recordPath, child, page)) return 1;
    return practice::ReplaceFile(htmlPath, recordPath, page, error) ? 0 : Failed(error);
  });
}

int WriteClassReport(const std::vector<std::string>& recordPaths, const std::string& htmlPath) {
  return Guarded([&] {
    practice::ClassReportBuilder builder(i18n::ChooseLanguageFromEnvironment(),
                                         practice::LocalDay(practice::WallNowMs()));
    for (const std::string& path : recordPaths) {
      // A missing file stops the whole class report before any output is touched; the
      // single-record commands have no such test of their own.
      if (access(path.c_str(), F_OK) != 0) {
        return Failed(Said(kNoSuchRecord, {path}));
      }
      builder.StartRecord(practice::RecordName(path));
      practice::ReadCounts counts;
      if (!Read(path, [&builder](const practice::Event& event, std::string_view) {
            builder.Add(event);
          }, counts)) {
        return 1;
      }
      builder.SetAside(counts);
    }
    std::string error;
    // ReplaceFile takes a single record path to compare with, so here the page's path is checked
    // against every record first and ReplaceFile gets an empty one.
    for (const std::string& path : recordPaths) {
      if (practice::IsOutputRefused(htmlPath, path, error)) return Failed(error);
    }
    return practice::ReplaceFile(htmlPath, "", builder.Page(), error) ? 0 : Failed(error);
  });
}

int OpenReport(const std::string& recordPath, const std::string& child) {
  return Guarded([&] {
    const std::string folder = practice::ReportsFolder();
    if (folder.empty()) {
      return Failed(Said(kNoCacheHome));
    }
    std::string page, error;
    // The page is made before the folder and the file, so a record that cannot be read leaves no
    // empty page behind.
    if (!MakeReport(recordPath, child, page)) return 1;
    if (!practice::MakePrivateFolders(folder, error)) return Failed(error);
    std::string path = folder + "/tile9-report-XXXXXX.html";
    // mkostemps writes the unique name over the six X's in `path` itself; 5 is the length of
    // ".html", which must stay after them. The descriptor is closed at once because ReplaceFile
    // works by name.
    const int fd = mkostemps(path.data(), 5, O_CLOEXEC);
    if (fd < 0) return Failed(Said(kNoReportFile, {folder}));
    close(fd);
    if (!practice::ReplaceFile(path, recordPath, page, error)) {
      unlink(path.c_str());
      return Failed(error);
    }
    pid_t pid = 0;
    char opener[] = "xdg-open";
    char* args[] = {opener, path.data(), nullptr};
    int status = 0;
    // The order matters: waitpid needs the pid of a successful spawn, and the exit status means
    // something only after a normal exit. An opener that exits with 3, say, counts as a failure,
    // but the page is kept because the message names it.
    if (posix_spawnp(&pid, opener, nullptr, nullptr, args, environ) != 0 ||
        waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
      return Failed(Said(kNoBrowser, {path}));
    }
    std::printf("%s\n", path.c_str());
    return 0;
  });
}

int ExportRecord(const std::string& recordPath, const std::string& path, const std::string& child) {
  return Guarded([&] {
    // Any name not ending in ".csv" gets the record's own lines.
    const bool csv = EndsWith(path, ".csv");
    std::string error;
    practice::ReplacingFile out;
    if (!out.Start(path, recordPath, error)) return Failed(error);
    bool written = true;
    const practice::CsvWriter writer(i18n::ChooseLanguageFromEnvironment(), child);
    if (csv) written = out.Write(practice::CsvWriter::Header(), error);
    practice::ReadCounts counts;
    const bool read = written && Read(recordPath, [&](const practice::Event& event,
                                                      std::string_view line) {
      // The callback cannot stop the reader, so after a failed write the remaining events are
      // passed over and `error` keeps the first reason.
      if (!written) return;
      if (csv) {
        written = out.Write(writer.Row(event), error);
      } else if (child.empty() || event.child == child) {
        // The sink's line comes without its newline, which is put back here.
        written = out.Write(line, error) && out.Write("\n", error);
      }
    }, counts);
    if (!read) return 1;
    // Commit is reached only when every write succeeded.
    return written && out.Commit(error) ? 0 : Failed(error);
  });
}

int ForgetRecord(const std::string& recordPath, const std::string& child) {
  // The terminal's language, as the lines after the answer are.
  const practice::Language language = i18n::CurrentLanguage();
  const std::string ask = child.empty() ? std::string(practice::Text("forget.ask", language))
                                        : practice::Format("forget.askchild", language, {child});
  std::printf("%s (%s) %s ", ask.c_str(), recordPath.c_str(),
              std::string(practice::Text("forget.keys", language)).c_str());
  // The question ends without a newline, so it is flushed to be seen before the program waits for
  // input.
  std::fflush(stdout);
  std::string answer;
  std::getline(std::cin, answer);
  // The language's yes-letter in either case, and y, Y or yes in every language.
  std::string yes(practice::Text("forget.yes", language));
  std::string upper = yes;
  // Works byte by byte; the cast keeps toupper defined for bytes above 0x7F, as in UTF-8 text.
  for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  if (answer != yes && answer != upper && answer != "y" && answer != "Y" && answer != "yes") {
    std::printf("%s\n", std::string(practice::Text("forget.kept", language)).c_str());
    return 0;
  }
  practice::Forgotten done;
  std::string error;
  if (!practice::ForgetRecord(recordPath, child, practice::ReportsFolder(), done, error)) {
    return Failed(error);
  }
  // What was removed, and after it (", ...") the report pages removed with it.
  const std::string reports =
      done.reportsRemoved > 0
          ? ", " + Counted(kReportPagesRemoved, static_cast<uint64_t>(done.reportsRemoved))
          : "";
  // Report pages may have been removed even when there was no record, so they are mentioned here
  // too, and the result is still success.
  if (!done.recordFound) {
    std::printf("tile9: %s%s\n", Said(kNoRecordToForget, {recordPath}).c_str(), reports.c_str());
    return 0;
  }
  const std::string removed =
      child.empty() ? Said(kRecordRemoved, {recordPath})
                    : Counted(kChildLinesRemoved, static_cast<uint64_t>(done.linesRemoved),
                              {recordPath, child});
  std::printf("%s (%s%s)\n", std::string(practice::Text("forget.done", language)).c_str(),
              removed.c_str(), reports.c_str());
  return 0;
}

}  // namespace window
