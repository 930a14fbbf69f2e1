#pragma once

namespace tripfield::testing {

// Root writes into any folder whatever its permissions, so a test of what a player meets in a
// read-only folder means nothing as root. Run as root, this runs the current test once more in
// a copy of this test program that the user nobody owns, as nobody (setpriv), checks there that
// it ran and passed, and answers true: the caller then returns. Run as any other user it
// answers false and the test goes on here.
bool RanAsUnprivilegedUser();

}  // namespace tripfield::testing
