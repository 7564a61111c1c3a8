// Constants of the interface kit: resizing modes, view flags, alignment, border styles, and the
// global helpers modifiers(), beep() and set_application_icon(). The keys, modifiers and mouse
// buttons that input messages carry come with it from InputDefs.h.
#pragma once

#include "GraphicsDefs.h"
#include "InputDefs.h"
#include "Rect.h"
#include "SupportDefs.h"

// Resizing modes: how a view follows its parent's size changes.
enum : uint32 {
    B_FOLLOW_NONE = 0,
    B_FOLLOW_LEFT = 0x00000001,
    B_FOLLOW_RIGHT = 0x00000002,
    B_FOLLOW_LEFT_RIGHT = 0x00000003,
    B_FOLLOW_H_CENTER = 0x00000004,
    B_FOLLOW_TOP = 0x00000010,
    B_FOLLOW_BOTTOM = 0x00000020,
    B_FOLLOW_TOP_BOTTOM = 0x00000030,
    B_FOLLOW_V_CENTER = 0x00000040,
    B_FOLLOW_ALL_SIDES = 0x00000033,
    B_FOLLOW_ALL = 0x00000033,
};

// View flags.
enum : uint32 {
    B_FULL_UPDATE_ON_RESIZE = 0x80000000U,
    B_WILL_DRAW = 0x20000000U,
    B_PULSE_NEEDED = 0x10000000U,
    B_NAVIGABLE_JUMP = 0x08000000U,
    B_FRAME_EVENTS = 0x04000000U,
    B_NAVIGABLE = 0x02000000U,
    B_SUBPIXEL_PRECISE = 0x01000000U,
    B_DRAW_ON_CHILDREN = 0x00800000U,
};

enum alignment {
    B_ALIGN_LEFT,
    B_ALIGN_RIGHT,
    B_ALIGN_CENTER,
};

enum border_style {
    B_PLAIN_BORDER,
    B_FANCY_BORDER,
    B_NO_BORDER,
};

enum orientation {
    B_HORIZONTAL,
    B_VERTICAL,
};

// The current state of the modifier keys.
uint32 modifiers();
// Sounds the system bell.
status_t beep();
// The icon of every window, present and future: width × height RGBA pixels.
void set_application_icon(const uint8* rgba, int32 width, int32 height);

// Standard colours of the interface.
rgb_color ui_panel_background();

// A view colour that leaves the view unfilled: its parent shows through.
inline constexpr rgb_color B_TRANSPARENT_COLOR{0x77, 0x74, 0x77, 0x00};
