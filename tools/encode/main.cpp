// tripfield-encode: masks the wave files of a sound folder, or restores them for checking.

#include <filesystem>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "assets/encoder.h"
#include "assets/restore.h"
#include "platform/app_path.h"
#include "tools/encode/console_platform.h"

namespace fs = std::filesystem;

namespace {

constexpr int ExitOk = 0;
constexpr int ExitFailed = 1;
constexpr int ExitUsage = 2;

constexpr const char* Usage =
    R"(Usage: tripfield-encode [FOLDER]
       tripfield-encode --restore [FOLDER] [--out DIR]
       tripfield-encode --help

Without --restore, every wave file (*.wav in any letter case) directly in FOLDER is copied to a
masked sound file 1001.VXA, 1002.VXA, ... whose first 44 bytes are covered by a fixed text, and
the index SF.dm records each file's name and its 44 covered bytes. Files are numbered in the
order the file system lists them. The wave files themselves are left unchanged. A base name
longer than 12 characters is cut to 12 and reported. One line is printed per file written.

With --restore, each record of the index and its masked file are turned back into a wave file
named <BaseName>.WAV (the upper-case name, cut to 12 characters when it was longer), written
into DIR, by default FOLDER/restored (created when missing). A base name that is empty or used
by an earlier record gives <BaseName>~<number>.WAV, the number being that of its masked file.
A source shorter than 44 bytes comes back padded with zero bytes to 44. When the index or a
masked file is damaged, nothing is written.

FOLDER defaults to the folder of this program; when it cannot be read, nothing is written.
Files are written only inside FOLDER (or DIR), and never through a symbolic link.

Exit status: 0 when everything was written, 1 when the folder cannot be read, a step failed,
a source was shorter than 44 bytes or the index was refused, 2 for a usage error.
)";

struct Options {
  bool help = false;
  bool restore = false;
  std::optional<fs::path> folder;
  std::optional<fs::path> out;
};

std::optional<Options> ParseArguments(const std::vector<std::string>& arguments) {
  Options options;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string& argument = arguments[i];
    if (argument == "--help" || argument == "-h") {
      options.help = true;
    } else if (argument == "--restore") {
      options.restore = true;
    } else if (argument == "--out") {
      if (i + 1 == arguments.size() || options.out) return std::nullopt;
      options.out = arguments[++i];
    } else if (argument.starts_with("-") || options.folder) {
      return std::nullopt;
    } else {
      options.folder = argument;
    }
  }
  if (options.out && !options.restore) return std::nullopt;
  return options;
}

fs::path ExecutableFolder(const char* argv0) {
  std::error_code error;
  fs::path self = fs::read_symlink("/proc/self/exe", error);
  if (error) self = fs::absolute(argv0, error);
  return self.parent_path();
}

int Encode(const fs::path& folder) {
  std::error_code error;
  fs::directory_iterator probe(folder, error);
  if (error) {
    std::cerr << "tripfield-encode: cannot read folder " << folder.string() << ": "
              << error.message() << "\n";
    return ExitFailed;
  }
  tripfield::ConsolePlatform platform(std::cerr);
  tripfield::EncodeReport report =
      tripfield::EncodeWaveFiles(tripfield::NormalizeAppPath(folder.string()), platform);

  for (const tripfield::EncodedFile& file : report.files) {
    std::cout << file.maskedName << " <- " << file.source.filename().string() << " as \""
              << file.baseName << "\"\n";
    std::string source = file.source.filename().string();
    if (!file.copied) std::cerr << "tripfield-encode: " << source << ": cannot be copied\n";
    if (file.headerBytesRead < 44) {
      std::cerr << "tripfield-encode: " << source << ": header of " << file.headerBytesRead
                << " bytes, filled with zero bytes\n";
    }
    if (!file.recordWritten) {
      std::cerr << "tripfield-encode: " << source << ": index record not written\n";
    }
    if (!file.maskWritten) {
      std::cerr << "tripfield-encode: " << file.maskedName << ": mask not written\n";
    }
  }
  if (report.indexOpened && report.endRecordWritten) {
    std::size_t records = report.files.size();
    std::cout << "SF.dm <- " << records << (records == 1 ? " record" : " records")
              << " and the end record\n";
  } else {
    std::cerr << "tripfield-encode: the index SF.dm could not be written\n";
  }
  if (!report.folderListed) {
    std::cerr << "tripfield-encode: cannot list folder " << folder.string() << "\n";
  }
  return report.Complete() ? ExitOk : ExitFailed;
}

int Restore(const fs::path& folder, const fs::path& out) {
  tripfield::RestoreResult result = tripfield::RestoreWaveFiles(folder, out);
  for (const tripfield::RestoredFile& file : result.files) {
    std::cout << (out / file.waveName).string() << " <- " << file.maskedName << "\n";
  }
  if (!result.Ok()) {
    std::cerr << "tripfield-encode: " << result.error << "\n";
    return ExitFailed;
  }
  return ExitOk;
}

}  // namespace

int main(int argc, char** argv) {
  std::optional<Options> options = ParseArguments(std::vector<std::string>(argv + 1, argv + argc));
  if (!options) {
    std::cerr << Usage;
    return ExitUsage;
  }
  if (options->help) {
    std::cout << Usage;
    return ExitOk;
  }
  fs::path folder = options->folder.value_or(ExecutableFolder(argv[0]));
  if (options->restore) return Restore(folder, options->out.value_or(folder / "restored"));
  return Encode(folder);
}
