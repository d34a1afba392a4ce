// tile9-texts PAGE_TEXTS.tsv [ROOMS]: writes the template of the program's texts, the web
// page's and the practice report's, the terminal's and those of the desktop entry and the
// AppStream file (data/, found where the program's source was built from) as po/tile9.pot to
// standard output, and with ROOMS the room of each (po/tile9.rooms) to that file.
#include <fstream>
#include <iostream>

#include "texts/program_texts.h"

int main(int argc, char** argv) {
  if (argc != 2 && argc != 3) {
    std::cerr << "usage: tile9-texts src/frontends/web/page_texts.tsv [po/tile9.rooms] > po/tile9.pot\n";
    return 2;
  }
  std::vector<texts::ProgramText> all = texts::ProgramTexts();
  std::string error;
  const std::vector<texts::ProgramText> page = texts::PageTexts(argv[1], error);
  if (!error.empty()) {
    std::cerr << "tile9-texts: " << error << "\n";
    return 1;
  }
  all.insert(all.end(), page.begin(), page.end());
  const std::vector<texts::ProgramText> report = texts::ReportTexts();
  all.insert(all.end(), report.begin(), report.end());
  const std::vector<texts::ProgramText> command = texts::CommandLineTexts();
  all.insert(all.end(), command.begin(), command.end());
  const std::vector<texts::ProgramText> desktop = texts::DesktopTexts(
      TILE9_DATA_DIR "/tile9.desktop.in", TILE9_DATA_DIR "/tile9.metainfo.xml.in", error);
  if (!error.empty()) {
    std::cerr << "tile9-texts: " << error << "\n";
    return 1;
  }
  all.insert(all.end(), desktop.begin(), desktop.end());
  if (argc == 3) {
    std::ofstream rooms(argv[2]);
    if (!(rooms << texts::Rooms(all)) || !rooms.flush()) {
      std::cerr << "tile9-texts: " << argv[2] << ": cannot write\n";
      return 1;
    }
  }
  std::cout << texts::Template(all);
  return std::cout.flush() ? 0 : 1;
}
