// tripfield-soundpack: writes the game's recordings into a folder. See --help.

#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "tools/soundpack/default_table.h"
#include "tools/soundpack/options.h"
#include "tools/soundpack/pack.h"
#include "tools/soundpack/text_table.h"

namespace {

constexpr std::string_view Program = "tripfield-soundpack";

int Fail(const std::vector<std::string>& problems, std::string_view where = "") {
  for (const std::string& problem : problems) {
    std::cerr << Program << ": " << where << (where.empty() ? "" : ": ") << problem << "\n";
  }
  return 1;
}

bool ReadFile(const std::string& path, std::string& content) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::ostringstream text;
  text << in.rdbuf();
  content = text.str();
  return !in.bad();
}

int Run(const tripfield::Options& options) {
  std::string content(tripfield::DefaultTextTable());
  std::string tableName = "built-in table";
  if (!options.tablePath.empty()) {
    tableName = options.tablePath;
    if (!ReadFile(options.tablePath, content)) return Fail({"cannot read the table"}, tableName);
  }
  tripfield::TextTableResult parsed = tripfield::ParseTextTable(content);
  if (!parsed.errors.empty()) {
    // Names the pack does not speak, too, so that one run shows every faulty line.
    std::vector<std::string> problems = parsed.errors;
    for (std::string& problem : tripfield::CheckTableForPack(parsed.table, {})) {
      problems.push_back(std::move(problem));
    }
    return Fail(problems, tableName);
  }

  tripfield::PackRequest request{options.folder, options.speech, parsed.table, options.only};
  tripfield::PackReport report = tripfield::BuildPack(request);
  if (!report.tableProblems.empty() || !report.errors.empty()) {
    Fail(report.tableProblems, tableName);
    Fail(report.errors);
    std::cerr << Program << ": wrote " << report.written.size() << " of the recordings asked for\n";
    return 1;
  }
  std::size_t count = report.written.size();
  std::cout << Program << ": wrote " << count << (count == 1 ? " recording" : " recordings")
            << " to " << options.folder << "\n";
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string_view> args(argv + 1, argv + argc);
  tripfield::ParsedOptions parsed = tripfield::ParseOptions(args);
  if (!parsed.options) {
    std::cerr << Program << ": " << parsed.error << "\n(" << Program << " --help tells more)\n";
    return 2;
  }
  if (parsed.options->version) {
    std::cout << tripfield::VersionText();
    return 0;
  }
  if (parsed.options->help) {
    std::cout << tripfield::HelpText() << "\n" << tripfield::VoiceListText();
    return 0;
  }
  if (parsed.options->printTable) {
    std::cout << tripfield::DefaultTextTable();
    return 0;
  }
  return Run(*parsed.options);
}
