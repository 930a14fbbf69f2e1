/*
 * Describes the encoder's command line as data: the parser turns the arguments into one options
 * record, or into nothing when they make no command, and main acts on that record. A missing
 * record ends in the usage text on the error stream and exit status 2. Otherwise help and version
 * are answered first, then a restore, and encoding is what remains when no switch asks for
 * anything else.
 */
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace tripfield {

// Holds what was given and no more: the defaults for the two paths are filled in by main, which
// needs the folder before it can derive the output folder from it.
struct EncodeOptions {
  bool help = false;
  bool version = false;
  bool restore = false;
  bool force = false;  // a restore replaces files already in its output folder
  // Empty means that no folder was named, and main then takes the program's own.
  std::optional<std::filesystem::path> folder;
  std::optional<std::filesystem::path> out;
};

// The arguments after the program's name; nothing when they make no command.
std::optional<EncodeOptions> ParseEncodeOptions(const std::vector<std::string>& arguments);

inline constexpr const char* EncodeUsage =
    R"(Usage: tripfield-encode [FOLDER]
       tripfield-encode --restore [FOLDER] [--out DIR] [--force]
       tripfield-encode --help | --version

Without --restore, every wave file (*.wav in any letter case) directly in FOLDER is copied to a
masked sound file 1001.VXA, 1002.VXA, ... whose first 44 bytes are covered by a fixed text, and
the index SF.dm records each file's name and its 44 covered bytes. Files are numbered in the
order the file system lists them. The wave files themselves are left unchanged. A base name
longer than 12 characters is cut to 12 and reported. One line is printed per file once it is
written whole, with its index record.

With --restore, each record of the index and its masked file are turned back into a wave file
named <BaseName>.WAV (the upper-case name, cut to 12 characters when it was longer), written
into DIR, by default FOLDER/restored (created when missing). A base name that is empty or used
by an earlier record gives <BaseName>~<number>.WAV, the number being that of its masked file.
A source shorter than 44 bytes comes back padded with zero bytes to 44. When the index or a
masked file is damaged, nothing is written. A file already in DIR under the same name, in any
letter case (menu1.wav keeps MENU1.WAV from being written), is left alone: one line on the
error stream names each, and the other files are written. With --force each is written all the
same, replacing the file (or the link itself) of exactly that name.

FOLDER defaults to the folder of this program; when it cannot be read, nothing is written.
Files are written only inside FOLDER (or DIR), and never through a symbolic link.

Exit status: 0 when everything was written, 1 when the folder cannot be read, a step failed,
a source was shorter than 44 bytes, the index was refused or a restore left a file alone, 2 for
a usage error.
)";
;

std::string EncodeVersionText();

}  // namespace tripfield
