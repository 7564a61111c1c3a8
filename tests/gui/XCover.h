// XCover: a plain window of the test's own, mapped over the others, so that a test can see
// another window come to the front; and the stacking order of the screen's windows. Kept
// apart from the X11 headers, whose macros clash with other headers.
#pragma once

#include <string>
#include <vector>

class XCover {
public:
    XCover() = default;
    ~XCover();
    XCover(const XCover&) = delete;
    XCover& operator=(const XCover&) = delete;

    // Maps a window covering the whole screen; false when the display cannot be opened.
    bool Open(const std::string& display);
    unsigned long Id() const { return fWindow; }

private:
    void* fConnection = nullptr;
    unsigned long fWindow = 0;
};

// The root window's children from the bottom of the stack to the top; empty on failure.
std::vector<unsigned long> StackingOrder(const std::string& display);
