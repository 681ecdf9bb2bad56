// Runs a fuzz target over files and folders of inputs, without libFuzzer: the
// seed corpus and every input a fuzzer once found stay regression tests of the
// plain and the sanitizer builds.
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <vector>

#include "fuzz_input.h"

namespace {

int replay(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    std::cerr << "cannot read " << path << '\n';
    return 1;
  }
  const std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  int inputs = 0;
  for (int i = 1; i < argc; ++i) {
    const std::filesystem::path path = argv[i];
    if (std::filesystem::is_directory(path)) {
      for (const auto& entry : std::filesystem::directory_iterator(path)) {
        if (!entry.is_regular_file()) continue;
        if (replay(entry.path()) != 0) return 1;
        ++inputs;
      }
    } else {
      if (replay(path) != 0) return 1;
      ++inputs;
    }
  }
  if (inputs == 0) {
    std::cerr << "no inputs found\n";
    return 1;
  }
  std::cout << inputs << " inputs ran\n";
  return 0;
}
