// tile9-texts: writes the template of the program's texts (po/tile9.pot) to standard output.
#include <iostream>

#include "texts/program_texts.h"

int main(int argc, char**) {
  if (argc != 1) {
    std::cerr << "usage: tile9-texts > po/tile9.pot\n";
    return 2;
  }
  std::cout << texts::Template(texts::ProgramTexts());
  return std::cout.flush() ? 0 : 1;
}
