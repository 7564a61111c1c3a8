// The kit's clipboard: text that Cut and Copy leave for Paste, shared by every view of the
// process. It lives in memory because the display connection belongs to the server thread.
#pragma once

#include <string>
#include <string_view>

namespace BPrivate {

class Clipboard {
public:
    static void SetText(std::string_view text);
    static std::string Text();
};

} // namespace BPrivate
