// tripfield-soundpack: writes the game's recordings into a folder. See --help.

#include <iostream>
#include <string>
#include <string_view>
#include <vector>

#include "platform/file_replace.h"
#include "tools/soundpack/default_table.h"
#include "tools/soundpack/options.h"
#include "tools/soundpack/pack.h"
#include "tools/soundpack/text_table.h"

namespace {

constexpr std::string_view Program = "tripfield-soundpack";
constexpr std::size_t MaxTableBytes = 64u << 20;

// Prints each problem on its own line to standard error, as program, place and problem, leaving
// the place out when it is empty. It returns 1 so that a caller can end the run with it; an empty
// list prints nothing.
int Fail(const std::vector<std::string>& problems, std::string_view where = "") {
  for (const std::string& problem : problems) {
    std::cerr << Program << ": " << where << (where.empty() ? "" : ": ") << problem << "\n";
  }
  return 1;
}

int Run(const tripfield::Options& options) {
  std::string content(tripfield::DefaultTextTable());
  std::string tableName = "built-in table";
  // A table given by path replaces the built-in one entirely, and tableName follows it so that
  // messages point at the right source.
  if (!options.tablePath.empty()) {
    tableName = options.tablePath;
    tripfield::Result<std::string> read =
        tripfield::ReadWholeFile(options.tablePath, MaxTableBytes);
    if (!read) return Fail({"cannot read the table"}, tableName);
    content = std::move(*read);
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
  // Either list may be empty here. Only table problems carry the table's name, and the count is
  // still told because some recordings may have been written before the failure.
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
  tripfield::Result<tripfield::Options> parsed = tripfield::ParseOptions(args);
  if (!parsed) {
    std::cerr << Program << ": " << parsed.reason() << "\n(" << Program << " --help tells more)\n";
    // Status 2 marks a faulty command line, 1 a run that failed.
    return 2;
  }
  // When several of these are given, version wins over help and help over the table. They must be
  // handled before Run, because ParseOptions accepts them without an output folder.
  if (parsed->version) {
    std::cout << tripfield::VersionText();
    return 0;
  }
  if (parsed->help) {
    std::cout << tripfield::HelpText() << "\n" << tripfield::VoiceListText();
    return 0;
  }
  if (parsed->printTable) {
    std::cout << tripfield::DefaultTextTable();
    return 0;
  }
  return Run(*parsed);
}
