#include "Clipboard.h"

#include <mutex>

namespace BPrivate {

namespace {

// Windows run in threads of their own, so the clipboard is shared under a lock.
struct ClipboardData {
    std::mutex lock;
    std::string text;
};

ClipboardData& Data() {
    static ClipboardData data;
    return data;
}

} // namespace

void Clipboard::SetText(std::string_view text) {
    std::lock_guard<std::mutex> guard(Data().lock);
    Data().text.assign(text);
}

std::string Clipboard::Text() {
    std::lock_guard<std::mutex> guard(Data().lock);
    return Data().text;
}

} // namespace BPrivate
