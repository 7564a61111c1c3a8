// What a BWindow keeps: its native window, its view tree, focus and mouse state, shortcuts,
// and the drawing state. Kit-private, shared by the files that implement BWindow.
#pragma once

#include <memory>
#include <vector>

#include <cairo.h>

#include "CursorShape.h"
#include "Message.h"
#include "View.h"
#include "Window.h"
#include "WindowTicker.h"

struct BWindow::Data {
    explicit Data(BWindow* window) : ticker(window) {}

    BString title;
    window_look look = B_TITLED_WINDOW_LOOK;
    window_feel feel = B_NORMAL_WINDOW_FEEL;
    uint32 flags = 0;
    std::vector<BWindow*> subset;
    // The content area on the screen, in units; its size is Width() by Height().
    BRect frame;
    BPoint minSize{0, 0};
    BPoint maxSize{32768, 32768};
    bigtime_t pulseRate = 500000;

    BView* top = nullptr;
    // Hidden while above 0.
    int32 showLevel = 1;
    bool started = false;
    bool minimized = false;
    bool active = false;
    uint32 token = 0;

    // Input.
    BView* focus = nullptr;
    // The view that was pressed keeps the mouse until every button is up.
    BView* mouseHolder = nullptr;
    // A view that asked for the pointer's events (SetMouseEventMask) outside a press.
    BView* pointerListener = nullptr;
    BView* lastMouseMoved = nullptr;
    std::shared_ptr<const BPrivate::CursorShape> cursorShown;

    struct Shortcut {
        uint32 key;
        uint32 modifiers;
        std::unique_ptr<BMessage> message;
        BHandler* target;
    };
    std::vector<Shortcut> shortcuts;
    std::vector<BPrivate::ShortcutHandler*> shortcutHandlers;
    BMenuBar* keyMenuBar = nullptr;
    BButton* defaultButton = nullptr;

    // Drawing. The image is made by Surface(), at the display's scale.
    cairo_surface_t* Surface();
    cairo_surface_t* surface = nullptr;
    // Invalid areas in window coordinates.
    std::vector<BRect> dirty;
    bool updatePosted = false;
    bigtime_t lastPresent = 0;
    std::vector<int64> pendingSyncs;

    BPrivate::WindowTicker ticker;
};
