// The text the user selected last anywhere on the desktop (the X and Wayland primary
// selection), for a program that looks up what was selected in another one.
#pragma once

#include "String.h"

namespace BPrivate {

// "" when nothing is selected; waits for the selection's owner (a second at most).
BString DesktopSelectionText();

} // namespace BPrivate
