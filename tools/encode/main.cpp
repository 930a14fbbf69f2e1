// tripfield-encode: masks the wave files of a sound folder, or restores them for checking.

#include <filesystem>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "assets/encoder.h"
#include "assets/restore.h"
#include "platform/app_path.h"
#include "tools/encode/command_line.h"
#include "tools/encode/console_platform.h"

namespace fs = std::filesystem;

namespace {

// The statuses match the exit list in the usage text, so a change here has to be made there too.
constexpr int ExitOk = 0;
constexpr int ExitFailed = 1;
constexpr int ExitUsage = 2;

// Reads the link Linux keeps to the running program, so the folder is right even when argv0 is a
// bare name found through PATH. Only when that link cannot be read is argv0 itself used, taken
// relative to the current directory.
fs::path ExecutableFolder(const char* argv0) {
  std::error_code error;
  fs::path self = fs::read_symlink("/proc/self/exe", error);
  if (error) self = fs::absolute(argv0, error);
  return self.parent_path();
}

int Encode(const fs::path& folder) {
  std::error_code error;
  // Opened only to learn whether the folder can be read: a failure ends here with the system's
  // reason, before EncodeWaveFiles has been called.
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
    std::string source = file.source.filename().string();
    // Only a file that is whole on the disk, and described by the index, is announced.
    if (file.copied && file.maskWritten && file.recordWritten) {
      std::cout << file.maskedName << " <- " << source << " as \"" << file.baseName << "\"\n";
    }
    if (!file.copied) std::cerr << "tripfield-encode: " << source << ": cannot be copied\n";
    // The checks are independent, so one file can give several lines: a source of 30 bytes can be
    // announced above as written and still be reported here for its short header.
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

int Restore(const fs::path& folder, const fs::path& out, bool force) {
  tripfield::RestoreResult result = tripfield::RestoreWaveFiles(
      folder, out, force ? tripfield::AtDestination::Replace : tripfield::AtDestination::Keep);
  // Printed before the outcome is tested, so files the result lists are named even when the
  // restore as a whole failed.
  for (const tripfield::RestoredFile& file : result.files) {
    std::cout << (out / file.waveName).string() << " <- " << file.maskedName << "\n";
  }
  for (const tripfield::KeptFile& file : result.kept) {
    std::cerr << "tripfield-encode: " << (out / file.names.waveName).string()
              << " not written: " << (out / file.existing).string()
              << " is already there (--force writes it)\n";
  }
  if (!result.outcome) {
    std::cerr << "tripfield-encode: " << result.outcome.reason() << "\n";
    return ExitFailed;
  }
  // A file left alone is no failure of the restore, yet it gives status 1, so that a script can
  // tell the output is not complete.
  return result.kept.empty() ? ExitOk : ExitFailed;
}

}  // namespace

int main(int argc, char** argv) {
  const std::optional<tripfield::EncodeOptions> options =
      tripfield::ParseEncodeOptions(std::vector<std::string>(argv + 1, argv + argc));
  if (!options) {
    std::cerr << tripfield::EncodeUsage;
    return ExitUsage;
  }
  if (options->help || options->version) {
    std::cout << (options->help ? tripfield::EncodeUsage : tripfield::EncodeVersionText());
    return ExitOk;
  }
  // value_or has its argument evaluated first, so the program's folder is looked up even when a
  // folder was given.
  fs::path folder = options->folder.value_or(ExecutableFolder(argv[0]));
  if (options->restore) {
    // Without --out, a folder named sounds is restored into sounds/restored.
    return Restore(folder, options->out.value_or(folder / "restored"), options->force);
  }
  return Encode(folder);
}
