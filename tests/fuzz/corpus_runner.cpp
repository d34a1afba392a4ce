// tile9-fuzz-corpus FOLDER: plays every kept input of FOLDER/NAME/ (the seeds, and each
// reproducer of a mended finding) through the fuzz target NAME, in an ordinary build. A target
// that finds a fault aborts, and the test with it.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "fuzz_target.h"

namespace tile9fuzz {

namespace {

std::map<std::string, Target>& Targets() {
  static std::map<std::string, Target> targets;
  return targets;
}

}  // namespace

bool Register(const char* name, Target target) {
  Targets()[name] = target;
  return true;
}

}  // namespace tile9fuzz

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: tile9-fuzz-corpus FOLDER\n";
    return 2;
  }
  namespace fs = std::filesystem;
  int failed = 0;
  for (const auto& [name, target] : tile9fuzz::Targets()) {
    const fs::path dir = fs::path(argv[1]) / name;
    std::vector<fs::path> inputs;
    if (fs::is_directory(dir)) {
      for (const auto& entry : fs::directory_iterator(dir)) inputs.push_back(entry.path());
    }
    std::sort(inputs.begin(), inputs.end());
    if (inputs.empty()) {
      std::cerr << "no kept inputs for the target " << name << " in " << dir << '\n';
      failed = 1;
    }
    for (const fs::path& path : inputs) {
      std::ifstream in(path, std::ios::binary);
      const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
      target(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
    }
    std::cout << name << ": " << inputs.size() << " inputs\n";
  }
  return failed;
}
