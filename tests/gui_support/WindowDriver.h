// WindowDriver: a user at one X window, through xdotool: reads its title and size, types,
// presses keys and clicks at points of the window. Waits are bounded and poll every 20 ms.
#pragma once

#include <string>

#include "GuiSupport.h"
#include "ScreenImage.h"

class WindowDriver {
public:
    WindowDriver(const std::string& display, unsigned long window)
        : fDisplay(display), fWindow(window) {}

    unsigned long Id() const { return fWindow; }
    std::string Title() const;
    // Waits up to timeoutMs for the title; the title last seen (which differs from title when
    // the wait timed out).
    std::string WaitForTitle(const std::string& title, int timeoutMs = 5000) const;
    // "WIDTHxHEIGHT" of the window, "" when it cannot be read.
    std::string Size() const;
    // Waits up to timeoutMs for the size; the size last seen.
    std::string WaitForSize(const std::string& size, int timeoutMs = 5000) const;

    // Gives the window the keyboard focus (there is no window manager to do it).
    void Focus() const;
    // Real key presses, which go to the window that has the focus.
    void Type(const std::string& text) const;
    // Keys as xdotool names them ("Return", "alt+Right").
    void Key(const std::string& keys) const;
    // Focuses the window, types word into the Word field and presses Return.
    void LookUp(const std::string& word) const;
    void MoveTo(int x, int y) const;
    // Moves the pointer to (x, y) of the window, lets it rest there, and clicks the button
    // (1 the left one, 2 the middle one).
    void ClickAt(int x, int y, int button = 1) const;
    // Where the link colour shows from row top down, once it does (the window draws a little
    // after its title changes); empty when it does not within timeoutMs.
    PixelBox WaitForBlue(int top, int timeoutMs = 5000) const;
    // Waits up to timeoutMs for the pixel at (x, y) of the window to be rgb (0xRRGGBB); the
    // pixel last seen.
    uint32_t WaitForPixel(int x, int y, uint32_t rgb, int timeoutMs = 5000) const;
    // Maximises the window or restores it, through the window manager.
    bool SetMaximised(bool maximised) const;

private:
    // The window's pixels as they are on screen.
    ScreenImage Capture() const;
    gui::CommandResult Xdotool(std::initializer_list<std::string> arguments) const;

    std::string fDisplay;
    unsigned long fWindow;
};
