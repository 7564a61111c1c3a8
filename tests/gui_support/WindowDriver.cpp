/*
 * Acts on one X window through external tools and reads its state back as strings and pixels. The
 * three kinds of wait share one scheme: take a reading, compare, sleep, read again, and at the
 * deadline hand back the last reading, so the caller has to check it. The input methods return
 * nothing, so a test confirms their effect through a later wait.
 */
#include "WindowDriver.h"

#include <chrono>
#include <thread>
#include <vector>

namespace {

constexpr int kPollMs = 20;
// The pointer rests on a link before the click, as a user's does; the view sees the move first.
constexpr int kHoverMs = 100;

// xdotool ends the name with a newline, which would keep a title from ever equalling the wanted
// one.
std::string WithoutNewline(std::string text) {
    while (!text.empty() && text.back() == '\n')
        text.pop_back();
    return text;
}

// Polls read until it gives wanted or timeoutMs have passed; the last value read.
template <typename Read> std::string PollFor(const std::string& wanted, int timeoutMs, Read read) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    // Reads once before looking at the clock, so a timeoutMs of 0 still gives a real value.
    std::string seen = read();
    while (seen != wanted && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(kPollMs));
        seen = read();
    }
    return seen;
}

} // namespace

gui::CommandResult WindowDriver::Xdotool(std::initializer_list<std::string> arguments) const {
    std::vector<std::string> command = {"xdotool"};
    command.insert(command.end(), arguments);
    return gui::Run(command, fDisplay);
}

std::string WindowDriver::Title() const {
    return WithoutNewline(Xdotool({"getwindowname", std::to_string(fWindow)}).output);
}

std::string WindowDriver::WaitForTitle(const std::string& title, int timeoutMs) const {
    return PollFor(title, timeoutMs, [this] { return Title(); });
}

std::string WindowDriver::Size() const {
    gui::Geometry geometry;
    // The empty string equals no "WIDTHxHEIGHT", so WaitForSize goes on polling after a failed
    // read.
    if (!gui::GetWindowGeometry(fDisplay, fWindow, &geometry))
        return "";
    return std::to_string(geometry.width) + "x" + std::to_string(geometry.height);
}

std::string WindowDriver::WaitForSize(const std::string& size, int timeoutMs) const {
    return PollFor(size, timeoutMs, [this] { return Size(); });
}

void WindowDriver::Focus() const {
    Xdotool({"windowfocus", "--sync", std::to_string(fWindow)});
}

void WindowDriver::Type(const std::string& text) const {
    Xdotool({"type", "--delay", "10", text});
}

void WindowDriver::Key(const std::string& keys) const {
    Xdotool({"key", keys});
}

// The order matters: with --sync, Focus waits for the focus to change, so the first letters don't
// go to another window.
void WindowDriver::LookUp(const std::string& word) const {
    Focus();
    Type(word);
    Key("Return");
}

void WindowDriver::MoveTo(int x, int y) const {
    Xdotool(
        {"windowmove", "--sync", std::to_string(fWindow), std::to_string(x), std::to_string(y)});
}

void WindowDriver::ClickAt(int x, int y, int button) const {
    // With --window the coordinates count from the window's corner. The click below names no
    // window and lands under the pointer, so the move has to come first.
    Xdotool(
        {"mousemove", "--window", std::to_string(fWindow), std::to_string(x), std::to_string(y)});
    std::this_thread::sleep_for(std::chrono::milliseconds(kHoverMs));
    Xdotool({"click", std::to_string(button)});
}

ScreenImage WindowDriver::Capture() const {
    // Depth 8 gives the 8-bit channels FromPpm needs. Other output becomes an empty image, where
    // no blue is found and Rgb gives kOutside, so the waits try again.
    return ScreenImage::FromPpm(
        gui::Run({"import", "-window", std::to_string(fWindow), "-depth", "8", "ppm:-"}, fDisplay)
            .output);
}

PixelBox WindowDriver::WaitForBlue(int top, int timeoutMs) const {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    PixelBox box = Capture().BlueBox(top, ScreenImage::kLinkBlue);
    while (box.Empty() && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(kPollMs));
        box = Capture().BlueBox(top, ScreenImage::kLinkBlue);
    }
    return box;
}

uint32_t WindowDriver::WaitForPixel(int x, int y, uint32_t rgb, int timeoutMs) const {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    uint32_t seen = Capture().Rgb(x, y);
    while (seen != rgb && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(kPollMs));
        seen = Capture().Rgb(x, y);
    }
    return seen;
}

bool WindowDriver::SetMaximised(bool maximised) const {
    return gui::SetMaximised(fDisplay, fWindow, maximised);
}
