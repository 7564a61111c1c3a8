// Constants of the interface kit: keys, modifiers, mouse buttons, resizing modes, view flags,
// alignment, border styles, and the global helpers modifiers() and beep().
#pragma once

#include "GraphicsDefs.h"
#include "Rect.h"
#include "SupportDefs.h"

// The first byte of a key's "bytes" for keys without text.
enum {
    B_BACKSPACE = 0x08,
    B_RETURN = 0x0a,
    B_ENTER = 0x0a,
    B_SPACE = 0x20,
    B_TAB = 0x09,
    B_ESCAPE = 0x1b,
    B_SUBSTITUTE = 0x1a,
    B_LEFT_ARROW = 0x1c,
    B_RIGHT_ARROW = 0x1d,
    B_UP_ARROW = 0x1e,
    B_DOWN_ARROW = 0x1f,
    B_INSERT = 0x05,
    B_DELETE = 0x7f,
    B_HOME = 0x01,
    B_END = 0x04,
    B_PAGE_UP = 0x0b,
    B_PAGE_DOWN = 0x0c,
    B_FUNCTION_KEY = 0x10,
};

// Modifier keys: Command is Alt, Control is Ctrl, Option is Super.
enum {
    B_SHIFT_KEY = 0x00000001,
    B_COMMAND_KEY = 0x00000002,
    B_CONTROL_KEY = 0x00000004,
    B_CAPS_LOCK = 0x00000008,
    B_SCROLL_LOCK = 0x00000010,
    B_NUM_LOCK = 0x00000020,
    B_OPTION_KEY = 0x00000040,
    B_MENU_KEY = 0x00000080,
    B_LEFT_SHIFT_KEY = 0x00000100,
    B_RIGHT_SHIFT_KEY = 0x00000200,
    B_LEFT_COMMAND_KEY = 0x00000400,
    B_RIGHT_COMMAND_KEY = 0x00000800,
    B_LEFT_CONTROL_KEY = 0x00001000,
    B_RIGHT_CONTROL_KEY = 0x00002000,
    B_LEFT_OPTION_KEY = 0x00004000,
    B_RIGHT_OPTION_KEY = 0x00008000,
};

enum {
    B_PRIMARY_MOUSE_BUTTON = 0x01,
    B_SECONDARY_MOUSE_BUTTON = 0x02,
    B_TERTIARY_MOUSE_BUTTON = 0x04,
};

// Transit codes of MouseMoved.
enum {
    B_ENTERED_VIEW = 0,
    B_INSIDE_VIEW,
    B_EXITED_VIEW,
    B_OUTSIDE_VIEW,
};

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

// Standard colours of the interface.
rgb_color ui_panel_background();

// A view colour that leaves the view unfilled: its parent shows through.
inline constexpr rgb_color B_TRANSPARENT_COLOR{0x77, 0x74, 0x77, 0x00};
