#include "frontends/sdl/practice_commands.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>

#include "i18n/translate.h"
#include "practice/csv_export.h"
#include "practice/record_file.h"
#include "practice/report.h"
#include "practice/report_texts.h"

extern char** environ;

namespace window {

namespace {

bool Load(const std::string& path, practice::Record& record) {
  std::string error;
  if (!practice::LoadRecord(path, record, error)) {
    std::fprintf(stderr, "tile9: %s\n", error.c_str());
    return false;
  }
  if (record.skipped > 0) {
    std::fprintf(stderr, "tile9: %lld line(s) of %s were cut off and skipped\n", static_cast<long long>(record.skipped),
                 path.c_str());
  }
  return true;
}

// Writes `text` to `path` whole: false, with a line on stderr, when any of it fails.
bool WriteFile(const std::string& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << text;
  out.close();
  if (!out) {
    std::fprintf(stderr, "tile9: cannot write %s\n", path.c_str());
    return false;
  }
  return true;
}

std::string Report(const practice::Record& record) {
  return practice::ReportPage(record, i18n::ChooseLanguageFromEnvironment());
}

}  // namespace

int WriteReport(const std::string& recordPath, const std::string& htmlPath) {
  practice::Record record;
  if (!Load(recordPath, record)) return 1;
  return WriteFile(htmlPath, Report(record)) ? 0 : 1;
}

int OpenReport(const std::string& recordPath) {
  practice::Record record;
  if (!Load(recordPath, record)) return 1;
  const char* tmp = std::getenv("TMPDIR");
  std::string path = std::string(tmp != nullptr && *tmp ? tmp : "/tmp") + "/tile9-report-XXXXXX.html";
  const int fd = mkstemps(path.data(), 5);
  if (fd < 0) {
    std::fprintf(stderr, "tile9: cannot make a file for the report in %s\n", path.c_str());
    return 1;
  }
  close(fd);
  if (!WriteFile(path, Report(record))) return 1;
  pid_t pid = 0;
  char opener[] = "xdg-open";
  char* args[] = {opener, path.data(), nullptr};
  int status = 0;
  if (posix_spawnp(&pid, opener, nullptr, nullptr, args, environ) != 0 ||
      waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    std::fprintf(stderr, "tile9: cannot open a browser (xdg-open); the report is %s\n",
                 path.c_str());
    return 1;
  }
  std::printf("%s\n", path.c_str());
  return 0;
}

int ExportRecord(const std::string& recordPath, const std::string& csvPath) {
  practice::Record record;
  if (!Load(recordPath, record)) return 1;
  return WriteFile(csvPath, practice::RecordCsv(record)) ? 0 : 1;
}

int ForgetRecord(const std::string& recordPath) {
  const practice::Language language = i18n::ChooseLanguageFromEnvironment();
  std::printf("%s (%s) [y/N] ", std::string(practice::Text("forget.ask", language)).c_str(),
              recordPath.c_str());
  std::fflush(stdout);
  std::string answer;
  std::getline(std::cin, answer);
  if (answer != "y" && answer != "Y" && answer != "yes") {
    std::printf("%s\n", std::string(practice::Text("forget.kept", language)).c_str());
    return 0;
  }
  std::string error;
  if (!practice::RemoveRecord(recordPath, error)) {
    std::fprintf(stderr, "tile9: %s\n", error.c_str());
    return 1;
  }
  std::printf("%s\n", std::string(practice::Text("forget.done", language)).c_str());
  return 0;
}

}  // namespace window
