// Thousands of games on all three boards, each run of the program driven by a random key
// stream, with every invariant of the board and the slot table checked at every event pump.
//
//   TRIPFIELD_SOAK_GAMES=N   play at least N games (default 2000; 150 under the sanitizers)
//   TRIPFIELD_SOAK_SEED=S    run only the program run of seed S, as a failure names it

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "tests/soak/invariants.h"
#include "tests/soak/soak_world.h"

namespace tripfield::testing {
namespace {

// gcc names AddressSanitizer with a macro, clang only through __has_feature.
#if defined(__SANITIZE_ADDRESS__)
#define TRIPFIELD_SOAK_SANITIZED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TRIPFIELD_SOAK_SANITIZED 1
#endif
#endif

#if defined(TRIPFIELD_SOAK_SANITIZED)
constexpr int DefaultGames = 150;
#else
constexpr int DefaultGames = 2000;
#endif
constexpr std::uint32_t FirstSeed = 1;
constexpr int KeysPerRun = 1500;

long FromEnvironment(const char* name, long otherwise) {
  const char* value = std::getenv(name);
  return value != nullptr && *value != '\0' ? std::strtol(value, nullptr, 10) : otherwise;
}

TEST(Soak, ThousandsOfGamesKeepEveryInvariantAndReleaseEverySound) {
  const long onlySeed = FromEnvironment("TRIPFIELD_SOAK_SEED", -1);
  const long games = onlySeed >= 0 ? 0 : FromEnvironment("TRIPFIELD_SOAK_GAMES", DefaultGames);
  SoakFigures total;
  std::uint32_t seed = onlySeed >= 0 ? static_cast<std::uint32_t>(onlySeed) : FirstSeed;
  do {
    SoakWorld world(seed, KeysPerRun);
    try {
      world.Run();
    } catch (const InvariantBroken& broken) {
      FAIL() << "soak run of seed " << seed << ": " << broken.what() << "\n  after "
             << world.Figures().Text() << "\n  the last keys and turns:\n"
             << world.Recent() << "  again with: TRIPFIELD_SOAK_SEED=" << seed
             << " ctest -R Soak --output-on-failure";
    }
    total.Add(world.Figures());
    ++seed;
  } while (total.Games() < games);

  std::printf("soak: %s\n", total.Text().c_str());
  RecordProperty("games", total.Games());
  if (onlySeed >= 0) return;
  // The stream must reach every board and both endings, or the soak proves little.
  for (int board : total.games)
    EXPECT_GT(board, games / 10);
  EXPECT_GT(total.wins, 0);
  EXPECT_GT(total.losses, games / 4);
  EXPECT_GT(total.saves, 0);
  EXPECT_GT(total.loads, 0);
}

}  // namespace
}  // namespace tripfield::testing
