#pragma once

#include <string>

#include "platform/platform.h"

namespace tripfield {

class BoxTermination;

// Message boxes through an accessible toolkit's dialog program (zenity: GTK dialogs, which
// screen readers read), for platforms whose own boxes they cannot read.

// The dialog program's full path, from the absolute folders of PATH; empty when there is none.
std::string FindDialogProgram(const std::string& name = "zenity");

enum class DialogResult { Closed, Failed };

// Shows one box with a single OK button and waits until it is closed. The program runs without
// a shell, its text and caption each an argument of their own and shown as plain text. Failed:
// the program could not run or could not show its dialog (no display, say), so another kind of
// box should be tried. While it waits, `termination` may end the dialog.
DialogResult RunDialog(const std::string& program, const std::string& text,
                       const std::string& caption, MessageIcon icon, BoxTermination& termination);

}  // namespace tripfield
