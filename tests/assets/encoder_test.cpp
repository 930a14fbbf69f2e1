/*
 * Runs the wave encoder on test folders with a simulated platform and checks the bytes it leaves
 * there. The tests describe their inputs as Source values; EncodeRun writes them, encodes the
 * folder and compares the index and masked files with what ExpectedRecord and ExpectedMasked
 * derive from the same bytes. The order of the folder listing is not assumed, so records are
 * matched to sources by content, and Canonical does the like when two runs are compared.
 * WatchingPlatform looks into the folder in the middle of a run, and FileSizeLimit makes long
 * writes fail.
 */
#include "assets/encoder.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "assets/masked_format.h"
#include "platform/simulated/simulated_platform.h"
#include "platform/simulated/virtual_clock.h"
#include "test_folder.h"

namespace tripfield {
namespace {

namespace fs = std::filesystem;

const std::string Mask(MaskText);
// Three backslashes and 53 spaces make 56 bytes, the length of one record.
const std::string End = "\\\\\\" + std::string(53, ' ');

struct Source {
  std::string name;
  std::string bytes;
  std::string baseName;  // the 12-byte field expected in its record
};

// A record is the 12-byte name and the first 44 bytes of the source, 56 in all. A shorter source
// is filled up with zero bytes: one of 10 bytes gets 34 of them.
std::string ExpectedRecord(const Source& source) {
  std::string header = source.bytes.substr(0, 44);
  header.resize(44, '\0');
  return source.baseName + header;
}

// The mask text stands in place of the first 44 bytes, which the index keeps. A source of 44 bytes
// or fewer leaves the mask alone.
std::string ExpectedMasked(const Source& source) {
  return Mask + (source.bytes.size() > 44 ? source.bytes.substr(44) : "");
}

// Lets a test look at the folder at the moment the encoder shows its box.
class WatchingPlatform : public SimulatedPlatform {
 public:
  using SimulatedPlatform::SimulatedPlatform;
  // Called before the box is recorded, so Messages() does not hold that box yet. It may be left
  // empty.
  std::function<void()> onMessage;

  void MessageBox(const std::string& text, const std::string& caption, MessageIcon icon) override {
    if (onMessage) onMessage();
    SimulatedPlatform::MessageBox(text, caption, icon);
  }
};

// One folder with its own simulated platform, encoded and checked.
struct EncodeRun {
  EncodeReport Encode() { return EncodeWaveFiles(folder.AppPath(), platform); }

  void Add(const std::vector<Source>& sources) {
    for (const Source& source : sources)
      folder.Write(source.name, source.bytes);
  }

  // The index and the masked files describe exactly `waves`, one record each, in whatever order
  // the listing gave.
  void ExpectEncoded(const std::vector<Source>& waves) {
    std::string index = folder.Read("SF.dm");
    // The size is asserted first because the slices below rely on it: two waves need 3 * 56 = 168
    // bytes. A failed assertion leaves only this helper, and the calling test goes on.
    ASSERT_EQ(index.size(), (waves.size() + 1) * 56);
    EXPECT_EQ(index.substr(waves.size() * 56), End);
    std::vector<bool> matched(waves.size(), false);
    for (std::size_t k = 1; k <= waves.size(); ++k) {
      std::string record = index.substr((k - 1) * 56, 56);
      std::string masked = folder.Read(MaskedFileName(static_cast<int>(k)));
      auto found = std::find_if(waves.begin(), waves.end(), [&](const Source& source) {
        // The position comes from the element's address, so the lambda must take its source by
        // reference; a copy would give a meaningless index. A source once matched is not used
        // again, so two equal sources need two records.
        auto at = static_cast<std::size_t>(&source - waves.data());
        return !matched[at] && ExpectedRecord(source) == record && ExpectedMasked(source) == masked;
      });
      ASSERT_NE(found, waves.end()) << "record " << k << " \"" << record.substr(0, 12) << "\"";
      matched[static_cast<std::size_t>(found - waves.begin())] = true;
    }
    // One masked file more than there are waves would mean that something else was encoded too.
    EXPECT_FALSE(folder.Exists(MaskedFileName(static_cast<int>(waves.size()) + 1)));
  }

  void ExpectUnchanged(const std::vector<Source>& sources) {
    for (const Source& source : sources)
      EXPECT_EQ(folder.Read(source.name), source.bytes);
  }

  TestFolder folder;
  // Declared before the platform, which is constructed from it; members are built in this order.
  VirtualClock clock;
  WatchingPlatform platform{clock};
};

TEST(Encoder, EncodesWaveFilesOfAnyCaseAndNothingElse) {
  struct Row {
    std::vector<Source> waves;
    std::vector<Source> others;
  };
  // The rows cover a folder without waves, extensions in small, capital and mixed letters, a
  // longer extension that only begins like the right one, and a file named "wav" without a dot.
  const Row rows[] = {
      {{}, {{"readme.txt", "hello", ""}}},
      {{{"a.wav", WaveBytes(300, 1), "A           "}, {"B.WAV", WaveBytes(90, 2), "B           "}},
       {{"readme.txt", "hello", ""}}},
      {{{"x.Wav", WaveBytes(100, 3), "X           "}}, {{"x.wave", WaveBytes(100, 4), ""}}},
      {{{"explosion.wav", WaveBytes(64, 5), "EXPLOSION   "}}, {{"wav", "no dot", ""}}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE("row " + std::to_string(&row - rows));
    EncodeRun run;
    run.Add(row.waves);
    run.Add(row.others);
    fs::create_directory(run.folder.Path() / "sounds.wav");  // a folder is not a file of it

    EncodeReport report = run.Encode();
    EXPECT_TRUE(report.Complete());
    EXPECT_EQ(report.files.size(), row.waves.size());
    run.ExpectEncoded(row.waves);
    run.ExpectUnchanged(row.waves);
    run.ExpectUnchanged(row.others);
    // Sources, their masked files, the others, the folder and the index: nothing more.
    EXPECT_EQ(run.folder.Snapshot().size(), row.waves.size() * 2 + row.others.size() + 2);
    EXPECT_TRUE(run.platform.Messages().empty());
  }
}

TEST(Encoder, LongNameIsCutAndReportedAfterTheCopyAndBeforeTheRecord) {
  EncodeRun run;
  const Source twelve{"abcdefghijkl.wav", WaveBytes(80, 1), "ABCDEFGHIJKL"};
  const Source thirteen{"abcdefghijklm.wav", WaveBytes(90, 2), "ABCDEFGHIJKL"};
  run.Add({twelve, thirteen});
  run.platform.onMessage = [&] {
    // The long name may be listed first or second, so the masked files already there tell which
    // copy is the latest. With two copies the index must hold one record, 56 bytes; with one copy
    // it must still be empty.
    int copies = 0;
    while (run.folder.Exists(MaskedFileName(copies + 1)))
      ++copies;
    ASSERT_GE(copies, 1);
    EXPECT_EQ(run.folder.Read(MaskedFileName(copies)), thirteen.bytes) << "copied, not masked yet";
    EXPECT_EQ(fs::file_size(run.folder.Path() / "SF.dm"),
              static_cast<std::uintmax_t>(copies - 1) * 56)
        << "its record is not written yet";
  };

  EncodeReport report = run.Encode();

  // Twelve characters still fit, so only the name of thirteen brings up a box.
  ASSERT_EQ(run.platform.Messages().size(), 1u);
  const SimulatedPlatform::MessageRecord& box = run.platform.Messages().front();
  EXPECT_EQ(box.text, "Filename too long, must be 12 characters or less. File: ABCDEFGHIJKLM");
  EXPECT_EQ(box.caption, "Error!");
  EXPECT_EQ(box.icon, MessageIcon::None);
  EXPECT_TRUE(report.Complete());
  // Both names are cut to the same 12 characters; the records are told apart by their headers and
  // contents.
  run.ExpectEncoded({twelve, thirteen});
}

TEST(Encoder, ShortSourceGivesMaskOnlyAndZeroBytesInItsHeader) {
  // The sizes lie on both sides of the 44-byte header, with the empty file as the extreme.
  for (std::size_t size : {0u, 10u, 43u, 44u, 45u}) {
    EncodeRun run;
    const Source source{"s.wav", WaveBytes(size, 7), "S           "};
    run.Add({source});

    EncodeReport report = run.Encode();

    ASSERT_EQ(report.files.size(), 1u);
    EXPECT_EQ(report.files[0].headerBytesRead, std::min<std::size_t>(size, 44)) << size;
    // A short header makes the report incomplete, yet the record and the masked file are still
    // written.
    EXPECT_EQ(report.Complete(), size >= 44) << size;
    run.ExpectEncoded({source});
    // The mask is as long as the header it replaces, so a source of 45 bytes stays at 45, while
    // one of 10 grows to 44.
    EXPECT_EQ(run.folder.Read("1001.VXA").size(), std::max<std::size_t>(size, 44)) << size;
  }
}

TEST(Encoder, OddNamesAndUnreadableSourcesAreEncodedWithoutHarm) {
  EncodeRun run;
  TestFolder outside;
  outside.Write("target.bin", WaveBytes(120, 9));
  const std::string zeros(44, '\0');
  // The accented letter is two bytes in UTF-8 but becomes one question mark; two bytes that are
  // not UTF-8 become one each. The sources that cannot be read are expected as empty files, with a
  // header of zeros and the mask alone.
  const std::vector<Source> waves = {
      {"caf\xC3\xA9.wav", WaveBytes(70, 1), "CAF?        "},
      {"\xFF\xFE.wav", WaveBytes(70, 2), "??          "},
      {"gone.wav", "", "GONE        "},  // a dangling link: cannot be read
      {"pipe.wav", "", "PIPE        "},  // reading a pipe would block the run
      {"linked.wav", outside.Read("target.bin"), "LINKED      "},
  };
  run.Add({waves[0], waves[1]});
  fs::create_symlink(run.folder.Path() / "nowhere", run.folder.Path() / "gone.wav");
  ASSERT_EQ(mkfifo((run.folder.Path() / "pipe.wav").c_str(), 0644), 0);
  // A link to a readable file is followed, and the content of its target is encoded.
  fs::create_symlink(outside.Path() / "target.bin", run.folder.Path() / "linked.wav");

  EncodeReport report = run.Encode();

  run.ExpectEncoded(waves);
  run.ExpectUnchanged({waves[0], waves[1]});
  for (const EncodedFile& file : report.files) {
    // Only the copy fails for these two; the run still writes their record and mask, which keeps
    // the numbering whole.
    bool unreadable = file.source.filename() == "gone.wav" || file.source.filename() == "pipe.wav";
    EXPECT_EQ(file.copied.ok(), !unreadable) << file.source;
    EXPECT_TRUE(file.recordWritten && file.maskWritten) << file.source;
  }
  EXPECT_EQ(outside.Read("target.bin"), waves[4].bytes);
}

TEST(Encoder, NeverWritesThroughALink) {
  struct Row {
    const char* trap;
    bool symbolic;
  };
  // Each trap sits on a name that the encoder writes, or on the index name in other letters.
  const Row rows[] = {
      {"1001.VXA", true}, {"1001.VXA", false}, {"SF.dm", true}, {"SF.DM", true}, {"sf.Dm", false},
  };
  for (const Row& row : rows) {
    EncodeRun run;
    TestFolder outside;
    const std::string precious = WaveBytes(500, 3);
    outside.Write("precious", precious);
    const Source source{"one.wav", WaveBytes(200, 4), "ONE         "};
    run.Add({source});
    if (row.symbolic) {
      fs::create_symlink(outside.Path() / "precious", run.folder.Path() / row.trap);
    } else {
      // A hard link shares its content with the outside file, so writing in place would change
      // that file too. The name has to be given to a new file instead.
      fs::create_hard_link(outside.Path() / "precious", run.folder.Path() / row.trap);
    }

    EXPECT_TRUE(run.Encode().Complete()) << row.trap;

    EXPECT_EQ(outside.Read("precious"), precious) << row.trap;
    run.ExpectEncoded({source});
    std::set<std::string> names;
    for (const auto& [name, content] : run.folder.Snapshot()) {
      names.insert(name);
      // The snapshot shows a symbolic link as an arrow and its target, so this proves that the
      // traps were replaced by plain files.
      EXPECT_FALSE(content.starts_with("-> ")) << row.trap << ": " << name;
    }
    // An index named in other letters must be gone, not left beside the new one.
    EXPECT_EQ(names, (std::set<std::string>{"one.wav", "1001.VXA", "SF.dm"})) << row.trap;
    EXPECT_EQ(fs::hard_link_count(run.folder.Path() / "1001.VXA"), 1u) << row.trap;
  }
}

TEST(Encoder, ReplacesTheIndexAsAWholeAndLeavesHigherNumbers) {
  EncodeRun run;
  const Source source{"a.wav", WaveBytes(100, 1), "A           "};
  run.Add({source});
  // The old files are longer than the new ones, 500 bytes against 112 for the index, so a tail
  // left by writing over them would break the checks in ExpectEncoded.
  run.folder.Write("SF.dm", WaveBytes(500, 2));
  run.folder.Write("1001.VXA", WaveBytes(5000, 3));
  run.folder.Write("1009.VXA", "left by a larger run");

  EXPECT_TRUE(run.Encode().Complete());

  run.ExpectEncoded({source});
  EXPECT_EQ(run.folder.Read("1009.VXA"), "left by a larger run");
}

// The index and masked files as a set of (record, masked file) pairs, the rest by name: equal
// for two runs whatever order each listing gave.
std::multiset<std::string> Canonical(const TestFolder& folder) {
  // A multiset keeps equal pairs apart, so a lost duplicate would still show.
  std::multiset<std::string> entries;
  std::map<std::string, std::string> snapshot = folder.Snapshot();
  std::string index = snapshot["SF.dm"];
  for (const auto& [name, content] : snapshot) {
    if (name == "SF.dm") continue;
    if (name.ends_with(".VXA")) {
      // The conversion stops at the dot: "1001.VXA" gives 1001 and so record 1, which starts at
      // byte 0 of the index.
      std::size_t k = std::stoul(name) - 1000;
      entries.insert("pair " + index.substr((k - 1) * 56, 56) + content);
    } else {
      entries.insert(name + " " + content);
    }
  }
  entries.insert("end " + index.substr(index.size() - 56));
  return entries;
}

TEST(Encoder, EncodingTwiceGivesTheSameFolder) {
  EncodeRun run;
  // The expected base names stay empty because this test compares two runs and never calls
  // ExpectEncoded.
  const std::vector<Source> sources = {{"a.wav", WaveBytes(100, 1), ""},
                                       {"Bb.WAV", WaveBytes(3000, 2), ""},
                                       {"wtimetocomplete.wav", WaveBytes(44, 3), ""},
                                       {"d.wav", WaveBytes(7, 4), ""},
                                       {"notes.txt", "text", ""}};
  run.Add(sources);
  run.Encode();
  std::multiset<std::string> first = Canonical(run.folder);
  std::size_t firstMessages = run.platform.Messages().size();

  EncodeReport second = run.Encode();

  // The text file is not counted, and neither are the index and masked files that the first run
  // left in the folder.
  EXPECT_EQ(second.files.size(), 4u);
  EXPECT_EQ(Canonical(run.folder), first);
  // The long name is reported again in the second run, so the boxes double.
  EXPECT_EQ(run.platform.Messages().size(), 2 * firstMessages);
  run.ExpectUnchanged(sources);
}

TEST(Encoder, FolderThatCannotBeListedWritesNothingElsewhere) {
  EncodeRun run;
  run.folder.Write("file", "not a folder");
  for (const char* appPath : {"missing/", "file/"}) {
    EncodeReport report = EncodeWaveFiles(run.folder.AppPath() + appPath, run.platform);
    ASSERT_FALSE(report.folderListed) << appPath;
    // Searching backwards from position 0 can match only at the start, so the reason must begin
    // with this text; the system's own words may follow.
    EXPECT_EQ(
        report.folderListed.reason().rfind("cannot list " + run.folder.AppPath() + appPath, 0), 0u)
        << report.folderListed.reason();
    EXPECT_FALSE(report.indexOpened) << appPath;
    EXPECT_TRUE(report.files.empty()) << appPath;
  }
  // Only the plain file written above is left: no index was made beside it.
  EXPECT_EQ(run.folder.Snapshot().size(), 1u);
}

// Writes past `bytes` fail as on a full disk.
class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t bytes) {
    // By default this signal ends the process when a write passes the limit. Ignored, it lets the
    // write fail with EFBIG, which the encoder can report.
    oldHandler_ = signal(SIGXFSZ, SIG_IGN);
    getrlimit(RLIMIT_FSIZE, &old_);
    rlimit limit = old_;
    // Only the soft limit is lowered. The hard one stays, so the destructor may raise the soft
    // limit again without special rights.
    limit.rlim_cur = bytes;
    setrlimit(RLIMIT_FSIZE, &limit);
  }
  ~FileSizeLimit() {
    // The limit goes back first, while the signal is still ignored; in the other order a write in
    // between could end the process.
    setrlimit(RLIMIT_FSIZE, &old_);
    signal(SIGXFSZ, oldHandler_);
  }
  // A copy would put the old limit and handler back a second time, and too early for the one still
  // in use.
  FileSizeLimit(const FileSizeLimit&) = delete;
  FileSizeLimit& operator=(const FileSizeLimit&) = delete;

 private:
  rlimit old_{};
  void (*oldHandler_)(int);
};

TEST(Encoder, FailingWritesAreDroppedAndTheRunGoesOn) {
  EncodeRun run;
  const Source small{"small.wav", WaveBytes(100, 1), "SMALL       "};
  const Source big{"big.wav", WaveBytes(20000, 2), "BIG         "};
  run.Add({small, big});

  EncodeReport report;
  {
    // The limit holds for this block only, so the checks below run without it. It leaves ample
    // room for the small file and for the index of 3 * 56 = 168 bytes.
    FileSizeLimit limit(8192);
    report = run.Encode();
  }

  EXPECT_FALSE(report.Complete());
  ASSERT_EQ(report.files.size(), 2u);
  // The copy of the big file stops at the limit; what it holds is recorded and masked.
  const Source cutBig{"big.wav", big.bytes.substr(0, 8192), "BIG         "};
  // The masked file keeps the length of the cut copy: 44 bytes of mask and 8148 of sound make
  // 8192.
  run.ExpectEncoded({small, cutBig});
  run.ExpectUnchanged({small, big});
  for (const EncodedFile& file : report.files) {
    const bool whole = file.source.filename() == "small.wav";
    EXPECT_EQ(file.copied.ok(), whole);
    // The reason names the file and the system's words for the failed write.
    if (!whole) {
      EXPECT_EQ(file.copied.reason(), "cannot write " + run.folder.AppPath() + file.maskedName +
                                          ": " + std::strerror(EFBIG));
    }
    EXPECT_TRUE(file.recordWritten && file.maskWritten);
  }
}

}  // namespace
}  // namespace tripfield
