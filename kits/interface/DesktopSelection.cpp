/*
 * Passes the display server's primary selection on through c_str(), so the text ends at its first
 * zero byte.
 */
#include "DesktopSelection.h"

#include "DisplayServer.h"

namespace BPrivate {

BString DesktopSelectionText() {
    return BString(DisplayServer::Default()->SelectionText(Selection::Primary).c_str());
}

} // namespace BPrivate
