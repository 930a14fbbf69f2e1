/*
 * Encodes small folders of wave files and checks that RestoreWaveFiles rebuilds them from the
 * index SF.dm and the numbered masked files. Most cases go the same way: write sources, run
 * EncodeFolder, perhaps damage the index or prepare the destination, restore into a second folder,
 * then compare outcome, file lists and bytes. Snapshots taken before a restore show that neither
 * the encoded folder nor files outside the destination change. `files` lists what was written and
 * `kept` what was left alone because something already stood there.
 */
#include "assets/restore.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "assets/encoder.h"
#include "assets/masked_format.h"
#include "platform/ascii_case.h"
#include "platform/simulated/simulated_platform.h"
#include "platform/simulated/virtual_clock.h"
#include "test_folder.h"

namespace tripfield {
namespace {

namespace fs = std::filesystem;

// An ASSERT can only be used in a function returning void, and a failure leaves just this helper:
// the calling test goes on.
void EncodeFolder(const TestFolder& folder) {
  VirtualClock clock;
  SimulatedPlatform platform(clock);
  ASSERT_TRUE(EncodeWaveFiles(folder.AppPath(), platform).folderListed);
}

TEST(Restore, GivesBackEverySourceByteForByte) {
  TestFolder folder;
  // The sizes sit around the 44-byte header: 44 is a header with no sound after it, 45 has a
  // single byte beyond it.
  const std::map<std::string, std::string> sources = {
      {"a.wav", WaveBytes(44, 1)},
      {"Explosion.WAV", WaveBytes(45, 2)},
      {"x.Wav", WaveBytes(100000, 3)},
      {"caf\xC3\xA9.wav", WaveBytes(300, 4)},
      {"wtimetocomplete.wav", WaveBytes(1000, 5)},
      {"wtimetocompleted.wav", WaveBytes(1001, 6)},  // the same 12 first characters
  };
  for (const auto& [name, bytes] : sources)
    folder.Write(name, bytes);
  // Shorter than a header, this one is still encoded and comes back padded with zeros to 44 bytes.
  folder.Write("tiny.wav", "RIFF");
  folder.Write("readme.txt", "not a sound");
  EncodeFolder(folder);
  // Taken after encoding, so the later comparison shows that restoring only reads this folder.
  const auto encoded = folder.Snapshot();
  TestFolder out;

  RestoreResult result = RestoreWaveFiles(folder.Path(), out.Path() / "restored");

  ASSERT_TRUE(result.outcome) << result.outcome.reason();
  EXPECT_EQ(folder.Snapshot(), encoded);
  std::map<std::string, std::string> restored;
  for (const auto& entry : fs::directory_iterator(out.Path() / "restored")) {
    std::string name = entry.path().filename().string();
    restored[name] = out.Read("restored/" + name);
  }
  // Six sources and tiny.wav make seven; readme.txt is no wave file and must not appear.
  ASSERT_EQ(restored.size(), 7u);
  ASSERT_EQ(result.files.size(), 7u);
  EXPECT_EQ(restored["A.WAV"], sources.at("a.wav"));
  EXPECT_EQ(restored["EXPLOSION.WAV"], sources.at("Explosion.WAV"));
  EXPECT_EQ(restored["X.WAV"], sources.at("x.Wav"));
  EXPECT_EQ(restored["CAF?.WAV"], sources.at("caf\xC3\xA9.wav"));
  EXPECT_EQ(restored["TINY.WAV"], "RIFF" + std::string(40, '\0'));
  // Whichever of the two came second in the listing is named by its masked file.
  std::vector<std::string> twins;
  // The order of `files` is kept here, so twins[0] is the one that took the plain name first.
  for (const RestoredFile& file : result.files) {
    if (file.waveName.starts_with("WTIMETOCOMPL")) twins.push_back(file.waveName);
  }
  ASSERT_EQ(twins.size(), 2u);
  // The find cannot miss: twins[1] was taken from this same list, and the size check above makes
  // sure it exists.
  const RestoredFile& second =
      *std::find_if(result.files.begin(), result.files.end(),
                    [&](const RestoredFile& f) { return f.waveName == twins[1]; });
  EXPECT_EQ(twins[0], "WTIMETOCOMPL.WAV");
  // The first four characters of the masked name tell the second twin apart: 1005.VXA would give
  // "WTIMETOCOMPL~1005.WAV".
  EXPECT_EQ(twins[1], "WTIMETOCOMPL~" + second.maskedName.substr(0, 4) + ".WAV");
  std::vector<std::string> twinBytes = {restored[twins[0]], restored[twins[1]]};
  std::vector<std::string> twinSources = {sources.at("wtimetocomplete.wav"),
                                          sources.at("wtimetocompleted.wav")};
  // The listing order decides which source gets which name, so the bytes are compared as sorted
  // pairs.
  std::sort(twinBytes.begin(), twinBytes.end());
  std::sort(twinSources.begin(), twinSources.end());
  EXPECT_EQ(twinBytes, twinSources);
}

// Rewrites bytes of the index from `offset` on.
void PatchIndex(const TestFolder& folder, std::size_t offset, const std::string& bytes) {
  std::string index = folder.Read("SF.dm");
  // As many bytes go out as come in, so the index keeps its length and its record boundaries.
  index.replace(offset, bytes.size(), bytes);
  folder.Write("SF.dm", index);
}

TEST(Restore, NamesThatDifferOnlyInLetterCaseAreTwoFiles) {
  TestFolder folder;
  folder.Write("one.wav", WaveBytes(100, 1));
  folder.Write("two.wav", WaveBytes(200, 2));
  EncodeFolder(folder);
  // The encoder writes upper case; an index changed by hand may not.
  std::string first = folder.Read("SF.dm").substr(0, 12);
  for (char& c : first)
    c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
  // Records are 56 bytes long and begin with the 12-byte base name, so offset 56 is the name in
  // the second record. It becomes the first name in lower case.
  PatchIndex(folder, 56, first);
  TestFolder out;

  const RestoreResult result = RestoreWaveFiles(folder.Path(), out.Path() / "restored");

  ASSERT_TRUE(result.outcome) << result.outcome.reason();
  EXPECT_TRUE(result.kept.empty());
  ASSERT_EQ(result.files.size(), 2u);
  // The last nine characters are the suffix, "~1002.WAV": the second record belongs to masked file
  // 1002, and its name clashes with the first once case is ignored.
  EXPECT_EQ(result.files[1].waveName.substr(result.files[1].waveName.size() - 9), "~1002.WAV");
  EXPECT_TRUE(out.Exists("restored/" + result.files[0].waveName));
  EXPECT_TRUE(out.Exists("restored/" + result.files[1].waveName));
}

TEST(Restore, RefusesADamagedIndexAndWritesNothing) {
  using Damage = std::function<void(const TestFolder&)>;
  // `damage` changes a freshly encoded folder, and `message` is a fragment that the refusal's
  // reason must contain.
  struct Row {
    const char* what;
    Damage damage;
    const char* message;
  };
  const std::string end = "\\\\\\" + std::string(53, ' ');
  // Fills with spaces or cuts to 12 bytes, so a patched name never spills into the wave header
  // behind it.
  auto baseName = [](std::string name) {
    name.resize(12, ' ');
    return name;
  };
  const Row rows[] = {
      {"no index", [](auto& f) { fs::remove(f.Path() / "SF.dm"); }, "no index"},
      {"two indexes", [](auto& f) { f.Write("sf.DM", f.Read("SF.dm")); }, "more than one"},
      {"empty index", [](auto& f) { f.Write("SF.dm", ""); }, "not a whole number"},
      {"a byte too many", [](auto& f) { f.Write("SF.dm", f.Read("SF.dm") + "x"); },
       "not a whole number"},
      {"no end record",
       [](auto& f) {
         // The end record is the last 56 bytes; cutting exactly that many leaves a whole number of
         // records, so the size check alone cannot catch it.
         std::string index = f.Read("SF.dm");
         f.Write("SF.dm", index.substr(0, index.size() - 56));
       },
       "no end record"},
      {"a record after the end",
       [](auto& f) {
         // Repeats the first record behind the end record, again keeping the length a multiple of
         // 56.
         std::string index = f.Read("SF.dm");
         f.Write("SF.dm", index + index.substr(0, 56));
       },
       "records follow it"},
      {"a second end record", [&](auto& f) { f.Write("SF.dm", f.Read("SF.dm") + end); },
       "records follow it"},
      {"masked file missing", [](auto& f) { fs::remove(f.Path() / "1002.VXA"); }, "missing"},
      {"masked file a folder",
       [](auto& f) {
         // The name still exists afterwards, but as a folder, which must count as missing too.
         fs::remove(f.Path() / "1002.VXA");
         fs::create_directory(f.Path() / "1002.VXA");
       },
       "missing"},
      {"masked file short",
       [](auto& f) { f.Write("1001.VXA", std::string(MaskText.substr(0, 30))); },
       "shorter than 44"},
      {"masked file not masked", [](auto& f) { f.Write("1001.VXA", WaveBytes(100, 1)); },
       "mask text"},
      {"parent folder", [&](auto& f) { PatchIndex(f, 56, baseName("..")); }, "\"..\""},
      {"path", [&](auto& f) { PatchIndex(f, 0, baseName("ETC/PASSWD")); }, "separator"},
      {"backslash", [&](auto& f) { PatchIndex(f, 0, baseName("A\\B")); }, "separator"},
      {"control", [&](auto& f) { PatchIndex(f, 0, baseName("A\nB")); }, "control"},
      {"NUL", [&](auto& f) { PatchIndex(f, 0, baseName(std::string("A\0B", 3))); }, "control"},
      {"not ASCII", [&](auto& f) { PatchIndex(f, 0, baseName("CAF\xC3\xA9")); }, "non-ASCII"},
  };
  // Each row encodes its own folder, so one row's damage cannot hide another's.
  for (const Row& row : rows) {
    TestFolder folder;
    folder.Write("one.wav", WaveBytes(100, 1));
    folder.Write("two.wav", WaveBytes(200, 2));
    EncodeFolder(folder);
    row.damage(folder);
    const auto damaged = folder.Snapshot();
    TestFolder out;

    RestoreResult result = RestoreWaveFiles(folder.Path(), out.Path() / "restored");

    ASSERT_FALSE(result.outcome) << row.what;
    EXPECT_NE(result.outcome.reason().find(row.message), std::string::npos)
        << row.what << ": " << result.outcome.reason();
    EXPECT_TRUE(result.files.empty()) << row.what;
    // Some rows spoil only the second record or file while the first is whole. All of it must be
    // checked before the destination folder is even created.
    EXPECT_FALSE(out.Exists("restored")) << row.what;
    EXPECT_EQ(folder.Snapshot(), damaged) << row.what;
  }
}

// An index no one writes to, as a player's folder could hold: refused at once, never waited on.
TEST(Restore, AnIndexThatIsAFifoIsRefusedWithoutWaitingForAWriter) {
  TestFolder folder;
  ASSERT_EQ(mkfifo((folder.Path() / "SF.dm").c_str(), 0644), 0);
  TestFolder out;

  const RestoreResult result = RestoreWaveFiles(folder.Path(), out.Path() / "restored");

  ASSERT_FALSE(result.outcome);
  // The whole reason is compared, as opposed to the fragments above: a FIFO counts as an index
  // that cannot be read.
  EXPECT_EQ(result.outcome.reason(), "cannot read " + (folder.Path() / "SF.dm").string());
  EXPECT_FALSE(out.Exists("restored"));
}

TEST(Restore, NeverWritesThroughALinkNorIntoOne) {
  TestFolder folder;
  TestFolder outside;
  const std::string source = WaveBytes(300, 1);
  folder.Write("a.wav", source);
  EncodeFolder(folder);
  outside.Write("precious", "keep me");
  TestFolder out;
  // One link stands where a restored file must go, the other is offered as the destination folder
  // itself. Following either would write into `outside`.
  fs::create_symlink(outside.Path() / "precious", out.Path() / "A.WAV");
  fs::create_symlink(outside.Path(), out.Path() / "linked");

  RestoreResult intoLink = RestoreWaveFiles(folder.Path(), out.Path() / "linked");
  // Replace is needed here: by default the link at A.WAV would be kept and nothing written in its
  // place.
  RestoreResult result = RestoreWaveFiles(folder.Path(), out.Path(), AtDestination::Replace);

  ASSERT_FALSE(intoLink.outcome);
  EXPECT_NE(intoLink.outcome.reason().find("not a folder"), std::string::npos)
      << intoLink.outcome.reason();
  ASSERT_TRUE(result.outcome) << result.outcome.reason();
  EXPECT_EQ(outside.Snapshot(), (std::map<std::string, std::string>{{"precious", "keep me"}}));
  EXPECT_FALSE(fs::is_symlink(out.Path() / "A.WAV"));
  EXPECT_EQ(out.Read("A.WAV"), source);
}

TEST(Restore, LeavesAloneWhatIsThereInAnyLetterCaseUnlessToldToReplaceIt) {
  TestFolder folder;
  const std::map<std::string, std::string> sources = {
      {"a.wav", WaveBytes(300, 1)},
      {"menu1.wav", WaveBytes(400, 2)},
      {"b.wav", WaveBytes(200, 3)},
      {"c.wav", WaveBytes(100, 4)},
  };
  for (const auto& [name, bytes] : sources)
    folder.Write(name, bytes);
  EncodeFolder(folder);
  TestFolder out;
  out.Write("A.WAV", "mine");
  // The restored name is MENU1.WAV, so this must be found by a comparison that ignores letter
  // case.
  out.Write("menu1.wav", "my menu");  // one file with MENU1.WAV where case is ignored
  fs::create_symlink(out.Path() / "nowhere", out.Path() / "C.WAV");
  auto before = out.Snapshot();

  RestoreResult kept = RestoreWaveFiles(folder.Path(), out.Path());

  ASSERT_TRUE(kept.outcome) << kept.outcome.reason();
  std::map<std::string, std::string> keptNames;
  // Maps the name a file would have had to the name found in its way, which differ for the menu
  // sound.
  for (const KeptFile& file : kept.kept)
    keptNames[file.names.waveName] = file.existing;
  EXPECT_EQ(keptNames, (std::map<std::string, std::string>{
                           {"A.WAV", "A.WAV"}, {"C.WAV", "C.WAV"}, {"MENU1.WAV", "menu1.wav"}}));
  ASSERT_EQ(kept.files.size(), 1u);
  EXPECT_EQ(kept.files.front().waveName, "B.WAV");
  // The one change expected is the added B.WAV; the dangling link and both of the user's files
  // stay as they were.
  before["B.WAV"] = sources.at("b.wav");
  EXPECT_EQ(out.Snapshot(), before);

  RestoreResult replaced = RestoreWaveFiles(folder.Path(), out.Path(), AtDestination::Replace);

  ASSERT_TRUE(replaced.outcome) << replaced.outcome.reason();
  EXPECT_TRUE(replaced.kept.empty());
  // B.WAV from the first run is now in the way as well, so all four are written over something.
  EXPECT_EQ(replaced.files.size(), 4u);
  for (const char* name : {"A.WAV", "B.WAV", "C.WAV", "MENU1.WAV"}) {
    // The restored names are upper case, so lowering them gives back the keys of `sources`.
    EXPECT_EQ(out.Read(name), sources.at(AsciiLowercase(name))) << name;
  }
  EXPECT_FALSE(fs::is_symlink(out.Path() / "C.WAV"));
  EXPECT_FALSE(out.Exists("nowhere"));
}

}  // namespace
}  // namespace tripfield
