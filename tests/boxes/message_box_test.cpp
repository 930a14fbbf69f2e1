#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/sdl/sdl_platform.h"
#include "tests/e2e/child_process.h"
#include "tests/support/text_file.h"
#include "tests/support/wave_writer.h"

namespace tripfield {
namespace {

using ::testing::ElementsAreArray;

struct CountingEvents : WindowEvents {
  int unloads = 0;
  void OnLoad() override {}
  void OnKeyDown(std::int16_t, std::int16_t) override {}
  void OnUnload() override { ++unloads; }
};

// The player at the screen, as a process of its own (see x_box_helper.cpp).
std::unique_ptr<testing::ChildProcess> Helper(const std::vector<std::string>& args,
                                              const std::filesystem::path& log) {
  std::vector<std::string> argv = {X_BOX_HELPER};
  argv.insert(argv.end(), args.begin(), args.end());
  return std::make_unique<testing::ChildProcess>(argv, std::map<std::string, std::string>{},
                                                 log.string());
}

bool BoxGone(const std::filesystem::path& log) {
  return Helper({"gone", "Error! "}, log)->WaitFor(std::chrono::seconds(10)) == 0;
}

using testing::ReadText;

// Each case has a display of its own and makes the platform with the PATH it chooses: the
// dialog program is picked once, at start-up.
class MessageBoxTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_FALSE(display.Name().empty()) << "Xvfb did not start";
    setenv("DISPLAY", display.Name().c_str(), 1);
  }
  void TearDown() override {
    platform.reset();
    if (oldDisplay) setenv("DISPLAY", oldDisplay->c_str(), 1);
  }

  // The platform, its window shown, made while PATH is `path`.
  void Start(const std::string& path) {
    const std::string oldPath = std::getenv("PATH") ? std::getenv("PATH") : "";
    setenv("PATH", path.c_str(), 1);
    Result<std::unique_ptr<SdlPlatform>> created = SdlPlatform::Create();
    setenv("PATH", oldPath.c_str(), 1);
    ASSERT_TRUE(created) << created.reason();
    platform = std::move(created).value();
    platform->ShowWindow("Orlo Tripfield", 312, 213, events);
    platform->PumpEvents();
  }

  // A dialog program of the test's own, named zenity, that writes its arguments (each ended
  // by a NUL) and its process id, then runs `then` (shell).
  std::string StandIn(const std::string& then) {
    const auto path = folder.Path() / "bin" / "zenity";
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path) << "#!/bin/sh\nprintf '%s\\0' \"$@\" > '" << Recorded().string()
                        << ".tmp'\necho $$ > '" << (folder.Path() / "pid").string() << "'\nmv '"
                        << Recorded().string() << ".tmp' '" << Recorded().string() << "'\n"
                        << then << "\n";
    std::filesystem::permissions(path, std::filesystem::perms::owner_all);
    return path.parent_path().string();
  }
  std::filesystem::path Recorded() const { return folder.Path() / "args"; }
  std::vector<std::string> RecordedArgs() const {
    std::vector<std::string> args;
    std::string all = ReadText(Recorded());
    for (std::size_t at = 0; at < all.size();) {
      const std::size_t end = all.find('\0', at);
      args.push_back(all.substr(at, end - at));
      at = end + 1;
    }
    return args;
  }

  testing::TempFolder folder;
  std::optional<std::string> oldDisplay =
      std::getenv("DISPLAY") ? std::optional<std::string>(std::getenv("DISPLAY")) : std::nullopt;
  testing::PrivateDisplay display{(folder.Path() / "xvfb.log").string()};
  CountingEvents events;
  std::unique_ptr<SdlPlatform> platform;
};

TEST_F(MessageBoxTest, TheDialogProgramGetsTheBoxAsPlainArgumentsAndTheLineGoesToStderr) {
  const struct {
    MessageIcon icon;
    std::string text;
    std::string caption;
    const char* option;
  } cases[] = {
      {MessageIcon::Exclamation, "Error opening file <b>X.WAV</b> & 'it' $(id) `id`", "Error! ",
       "--warning"},
      {MessageIcon::Critical, "--help", "-x", "--error"},
      {MessageIcon::Information, "two\nlines", "Orlo Tripfield", "--info"},
      {MessageIcon::None, "Unable to initialize DirectSound", "Orlo Tripfield", "--info"},
  };
  Start(StandIn("exit 0") + ":/usr/bin:/bin");
  for (const auto& c : cases) {
    std::filesystem::remove(Recorded());
    ::testing::internal::CaptureStderr();
    platform->MessageBox(c.text, c.caption, c.icon);
    const std::string written = ::testing::internal::GetCapturedStderr();
    EXPECT_THAT(RecordedArgs(), ElementsAreArray({std::string(c.option), std::string("--no-markup"),
                                                  std::string("--title"), c.caption,
                                                  std::string("--text"), c.text}))
        << c.text;
    EXPECT_EQ(written, c.caption + ": " + c.text + "\n");
  }
  EXPECT_EQ(events.unloads, 0);
}

TEST_F(MessageBoxTest, ADialogProgramThatCannotShowItsBoxLeavesItToSdl) {
  Start(StandIn("exit 255") + ":/usr/bin:/bin");
  // SDL's box opens a display connection of its own: an unreachable one makes it fail at once
  // instead of waiting for an OK.
  setenv("DISPLAY", ":4095", 1);
  ::testing::internal::CaptureStderr();
  platform->MessageBox("Error opening file X.WAV", "Error! ", MessageIcon::Exclamation);
  const std::string written = ::testing::internal::GetCapturedStderr();
  EXPECT_TRUE(std::filesystem::exists(Recorded()));
  // SDL may add its own complaint; the box's line is there once.
  const std::string line = "Error! : Error opening file X.WAV\n";
  ASSERT_NE(written.find(line), std::string::npos) << written;
  EXPECT_EQ(written.find(line, written.find(line) + 1), std::string::npos) << written;
}

// How a box is shown: real zenity, or SDL's own box when no dialog program is on PATH.
struct Kind {
  const char* name;
  bool zenity;
};
const Kind kinds[] = {{"zenity", true}, {"SDL", false}};

TEST_F(MessageBoxTest, ARealBoxIsFoundByItsTitleAndEnterClosesIt) {
  for (const Kind& kind : kinds) {
    platform.reset();
    Start(kind.zenity ? "/usr/bin:/bin" : (folder.Path() / "empty").string());
    auto player = Helper({"press", "Error! ", "20"}, folder.Path() / "press.log");
    ::testing::internal::CaptureStderr();
    platform->MessageBox("Error opening file X.WAV", "Error! ", MessageIcon::Exclamation);
    ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(player->WaitFor(std::chrono::seconds(30)), 0) << kind.name;
    EXPECT_TRUE(BoxGone(folder.Path() / "helper.log")) << kind.name;
    EXPECT_EQ(events.unloads, 0) << kind.name;
    // zenity's box is its own GTK dialog, showing the text it was given; SDL's is not.
    const std::string seen = ReadText(folder.Path() / "press.log");
    if (kind.zenity) {
      EXPECT_THAT(seen, ::testing::StartsWith("class Zenity\n"));
      EXPECT_THAT(seen, ::testing::HasSubstr("\nargument Error opening file X.WAV\n"));
    } else {
      EXPECT_THAT(seen, ::testing::Not(::testing::HasSubstr("Zenity")));
    }
  }
}

TEST_F(MessageBoxTest, TerminationEndsTheProgramThroughAnyBox) {
  // Rows: the box, the signal. The stand-in never ends by itself.
  const struct {
    const char* name;
    std::optional<bool> zenity;  // nothing: the stand-in
    int signal;
  } cases[] = {
      {"zenity", true, SIGTERM}, {"SDL", false, SIGTERM}, {"stand-in", std::nullopt, SIGTERM},
      {"zenity", true, SIGINT},  {"SDL", false, SIGINT},
  };
  for (const auto& c : cases) {
    platform.reset();
    events.unloads = 0;
    std::filesystem::remove(Recorded());
    if (!c.zenity) {
      Start(StandIn("exec sleep 1000") + ":/usr/bin:/bin");
    } else {
      Start(*c.zenity ? "/usr/bin:/bin" : (folder.Path() / "empty").string());
    }
    std::atomic<bool> shown = false;
    std::atomic<bool> returned = false;
    std::thread killer([&] {
      if (c.zenity) {
        shown = Helper({"wait", "Error! ", "20"}, folder.Path() / "helper.log")
                    ->WaitFor(std::chrono::seconds(30)) == 0;
      } else {
        for (int i = 0; i < 400 && !std::filesystem::exists(Recorded()); ++i)
          std::this_thread::sleep_for(std::chrono::milliseconds(50));
        shown = std::filesystem::exists(Recorded());
      }
      kill(getpid(), c.signal);
      // Without the mend the box would stay: close it, so that the case fails and goes on.
      for (int i = 0; i < 100 && !returned; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
      if (returned) return;
      if (c.zenity) {
        Helper({"press", "Error! ", "10"}, folder.Path() / "helper.log")
            ->WaitFor(std::chrono::seconds(20));
      } else {
        kill(std::stoi(ReadText(folder.Path() / "pid")), SIGKILL);
      }
    });
    const auto start = std::chrono::steady_clock::now();
    platform->MessageBox("Error opening file X.WAV", "Error! ", MessageIcon::Exclamation);
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    returned = true;
    killer.join();
    EXPECT_TRUE(shown) << c.name;
    EXPECT_EQ(events.unloads, 1) << c.name << " " << c.signal;
    EXPECT_LT(seconds, 25) << c.name;
    EXPECT_TRUE(BoxGone(folder.Path() / "helper.log")) << c.name;
    if (!c.zenity) {
      const pid_t standIn = std::stoi(ReadText(folder.Path() / "pid"));
      EXPECT_NE(kill(standIn, 0), 0) << "the stand-in still runs";
    }
  }
}

}  // namespace
}  // namespace tripfield
