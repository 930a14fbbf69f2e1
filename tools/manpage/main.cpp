// tripfield-manpage README TEMPLATE OUTPUT: the manual page, with the README's key table in
// place of the line "@KEYS@" and the variables --help lists in place of "@ENVIRONMENT@", so that
// neither can disagree with its source. Run by the build.

#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

#include "tools/manpage/environment_page.h"
#include "tools/manpage/key_table.h"

namespace {

bool Read(const char* path, std::string& text) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream contents;
  contents << in.rdbuf();
  text = contents.str();
  return static_cast<bool>(in);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::cerr << "usage: tripfield-manpage README TEMPLATE OUTPUT\n";
    return 2;
  }
  std::string readme;
  std::string page;
  if (!Read(argv[1], readme) || !Read(argv[2], page)) {
    std::cerr << "tripfield-manpage: cannot read " << argv[1] << " or " << argv[2] << "\n";
    return 1;
  }
  const auto keys = tripfield::KeysAsManPage(readme);
  const std::size_t mark = page.find("@KEYS@\n");
  if (!keys || mark == std::string::npos) {
    std::cerr << "tripfield-manpage: no key table in " << argv[1] << " or no @KEYS@ in " << argv[2]
              << "\n";
    return 1;
  }
  page.replace(mark, 7, *keys);
  const std::size_t environment = page.find("@ENVIRONMENT@\n");
  if (environment == std::string::npos) {
    std::cerr << "tripfield-manpage: no @ENVIRONMENT@ in " << argv[2] << "\n";
    return 1;
  }
  page.replace(environment, 14, tripfield::EnvironmentAsManPage());
  std::ofstream out(argv[3], std::ios::binary);
  out << page;
  out.close();
  return out ? 0 : 1;
}
