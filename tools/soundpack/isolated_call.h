#pragma once

#include <functional>
#include <optional>
#include <string>

namespace tripfield {

// Runs work in a child process, so that whatever state it leaves in a library stays there, and
// returns the bytes it produced. Nothing when the child could not be started or did not finish
// (a crash in the library included); the caller's process is never touched either way.
std::optional<std::string> RunIsolated(const std::function<std::string()>& work);

}  // namespace tripfield
