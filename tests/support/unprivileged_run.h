#pragma once

#include <functional>

namespace tripfield::testing {

// The user and group nobody, for files a test hands to a player who is not root.
inline constexpr unsigned NobodyId = 65534;

// Root writes into any folder whatever its permissions, so a test of what a player meets in a
// read-only folder means nothing as root. Run as root, this runs the current test once more in
// a copy of this test program that the user nobody owns, as nobody (setpriv), checks there that
// it ran and passed, and answers true: the caller then returns. Run as any other user it
// answers false and the test goes on here.
bool RanAsUnprivilegedUser();

// Run as root: whether `check` answers true in a child process that has become nobody (user and
// group, no other groups). The child does only what `check` does and then ends at once, so a
// game or a daemon must not be started in it.
bool TrueAsNobody(const std::function<bool()>& check);

}  // namespace tripfield::testing
