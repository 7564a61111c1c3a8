/*
 * Turns SDL events into platform messages and hands them to the window table under the token of
 * the window they belong to. Post sorts events by type; window, button and key events go on to
 * their own methods, while motion, wheel and leftover text become messages at once. Size and
 * position changes first update the frame in the table, then post the message. Held buttons, the
 * last modifiers and the awaited text carry over from one event to the next, so events must arrive
 * in SDL's order. A key press may also take the following text event out of SDL's queue.
 */
#include "SdlEvents.h"

#include "AppDefs.h"
#include "InputDefs.h"
#include "InputMessages.h"

namespace BPrivate {

namespace {

// 0 stands for a button without a counterpart; PostButton drops its events, so it never enters
// fButtons.
uint32 PlatformButton(uint8 button) {
    switch (button) {
    case SDL_BUTTON_LEFT:
        return B_PRIMARY_MOUSE_BUTTON;
    case SDL_BUTTON_RIGHT:
        return B_SECONDARY_MOUSE_BUTTON;
    case SDL_BUTTON_MIDDLE:
        return B_TERTIARY_MOUSE_BUTTON;
    default:
        return 0;
    }
}

// Command is Alt, Control is Ctrl, Option is Super.
uint32 PlatformModifiers(Uint16 mod) {
    struct Mapping {
        Uint16 sdl;
        uint32 platform;
    };
    // Each Shift, Alt, Ctrl and Super row sets the general bit and the bit of its side: with both
    // Shift keys held the result has B_SHIFT_KEY, B_LEFT_SHIFT_KEY and B_RIGHT_SHIFT_KEY.
    static const Mapping kMappings[] = {
        {KMOD_LSHIFT, B_SHIFT_KEY | B_LEFT_SHIFT_KEY},
        {KMOD_RSHIFT, B_SHIFT_KEY | B_RIGHT_SHIFT_KEY},
        {KMOD_LALT, B_COMMAND_KEY | B_LEFT_COMMAND_KEY},
        {KMOD_RALT, B_COMMAND_KEY | B_RIGHT_COMMAND_KEY},
        {KMOD_LCTRL, B_CONTROL_KEY | B_LEFT_CONTROL_KEY},
        {KMOD_RCTRL, B_CONTROL_KEY | B_RIGHT_CONTROL_KEY},
        {KMOD_LGUI, B_OPTION_KEY | B_LEFT_OPTION_KEY},
        {KMOD_RGUI, B_OPTION_KEY | B_RIGHT_OPTION_KEY},
        {KMOD_CAPS, B_CAPS_LOCK},
        {KMOD_NUM, B_NUM_LOCK},
    };
    uint32 modifiers = 0;
    for (const Mapping& mapping : kMappings) {
        if ((mod & mapping.sdl) != 0)
            modifiers |= mapping.platform;
    }
    return modifiers;
}

// The platform's one-byte code of a key without text, 0 for other keys.
char KeyCode(SDL_Keycode key) {
    switch (key) {
    case SDLK_BACKSPACE:
        return B_BACKSPACE;
    case SDLK_TAB:
        return B_TAB;
    case SDLK_RETURN:
    case SDLK_RETURN2:
    case SDLK_KP_ENTER:
        return B_RETURN;
    case SDLK_ESCAPE:
        return B_ESCAPE;
    case SDLK_LEFT:
        return B_LEFT_ARROW;
    case SDLK_RIGHT:
        return B_RIGHT_ARROW;
    case SDLK_UP:
        return B_UP_ARROW;
    case SDLK_DOWN:
        return B_DOWN_ARROW;
    case SDLK_DELETE:
        return B_DELETE;
    case SDLK_INSERT:
        return B_INSERT;
    case SDLK_HOME:
        return B_HOME;
    case SDLK_END:
        return B_END;
    case SDLK_PAGEUP:
        return B_PAGE_UP;
    case SDLK_PAGEDOWN:
        return B_PAGE_DOWN;
    default:
        // F1 to F12 share one code; the number from KeyNumber tells them apart.
        return key >= SDLK_F1 && key <= SDLK_F12 ? B_FUNCTION_KEY : 0;
    }
}

// The "key" of a key message: the platform's number of a function key, SDL's scan code of
// any other.
int32 KeyNumber(const SDL_Keysym& key) {
    // SDL numbers F1 to F12 in sequence, so F3 becomes B_F1_KEY + 2.
    if (key.sym >= SDLK_F1 && key.sym <= SDLK_F12)
        return B_F1_KEY + static_cast<int32>(key.sym - SDLK_F1);
    return key.scancode;
}

// The character of a key of the numeric keypad (Ctrl with the keypad's plus zooms as with the
// other plus); other keys as they are.
SDL_Keycode KeypadCharacter(SDL_Keycode key) {
    switch (key) {
    case SDLK_KP_PLUS:
        return '+';
    case SDLK_KP_MINUS:
        return '-';
    case SDLK_KP_MULTIPLY:
        return '*';
    case SDLK_KP_DIVIDE:
        return '/';
    case SDLK_KP_PERIOD:
        return '.';
    case SDLK_KP_0:
        return '0';
    default:
        // The codes of keypad 1 to 9 are consecutive, so keypad 5 gives '1' + 4 = '5'. SDL places
        // 0 after 9, hence its own case above.
        return key >= SDLK_KP_1 && key <= SDLK_KP_9 ? '1' + (key - SDLK_KP_1) : key;
    }
}

bool IsModifierKey(SDL_Keycode key) {
    switch (key) {
    case SDLK_LSHIFT:
    case SDLK_RSHIFT:
    case SDLK_LCTRL:
    case SDLK_RCTRL:
    case SDLK_LALT:
    case SDLK_RALT:
    case SDLK_LGUI:
    case SDLK_RGUI:
    case SDLK_CAPSLOCK:
    case SDLK_NUMLOCKCLEAR:
    case SDLK_SCROLLLOCK:
    case SDLK_MODE:
        return true;
    default:
        return false;
    }
}

// The text input of a key press follows its key event at once; takes it when it is there.
bool TakeTextInput(BString* text) {
    SDL_Event next;
    // Looks at the head of the queue whatever its type: text that stands behind another event is
    // not taken for this key and reaches Post later.
    if (SDL_PeepEvents(&next, 1, SDL_PEEKEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) != 1 ||
        next.type != SDL_TEXTINPUT)
        return false;
    // The head is known to be text input, so this filtered read removes the very event just seen.
    SDL_PeepEvents(&next, 1, SDL_GETEVENT, SDL_TEXTINPUT, SDL_TEXTINPUT);
    *text = next.text.text;
    return true;
}

} // namespace

// Reads SDL's state at the time of the call, not one stored in the event, and keeps it for
// Modifiers() and for the message of a pointer that leaves.
uint32 SdlEvents::UpdateModifiers() {
    fModifiers = PlatformModifiers(static_cast<Uint16>(SDL_GetModState()));
    return fModifiers;
}

void SdlEvents::Post(const SDL_Event& event, uint32 token) {
    switch (event.type) {
    case SDL_WINDOWEVENT:
        PostWindowEvent(event.window, token);
        break;
    case SDL_MOUSEMOTION:
        fWindows.PostInput(token, MouseMessage(B_MOUSE_MOVED, Units(event.motion.x, event.motion.y),
                                               fButtons, 0, UpdateModifiers()));
        break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        PostButton(event.button, token);
        break;
    case SDL_MOUSEWHEEL: {
        // SDL counts up and right as positive. Unflipped, sign is -1: preciseY 1 (up) becomes -1
        // and preciseX 1 stays 1. A flipped wheel reverses both.
        float sign = event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? 1 : -1;
        // Positive deltas scroll down and right.
        fWindows.PostInput(token, WheelMessage(-sign * event.wheel.preciseX,
                                               sign * event.wheel.preciseY, UpdateModifiers()));
        break;
    }
    case SDL_KEYDOWN:
    case SDL_KEYUP:
        PostKey(event.key, token);
        break;
    case SDL_TEXTINPUT: {
        // Text that no key press claimed, as from an input method.
        const char* text = event.text.text;
        // Drops the late input of a press that PostKey has already posted with the same text, and
        // only once: the next equal text is typed. Different text is posted as usual.
        if (fTextAwaited.Length() > 0 && fTextAwaited == text) {
            fTextAwaited = "";
            break;
        }
        // There is no key here, so its number is 0 and the raw character is the first UTF-8 byte.
        // The cast keeps that byte positive: "é" gives 195, not a negative number.
        fWindows.PostInput(
            token, KeyMessage(B_KEY_DOWN, text, 0, static_cast<uint8>(text[0]), UpdateModifiers()));
        break;
    }
    }
}

// The left top corner stays. At scale 2, a width of 800 is 400 units, so a frame with left 100
// gets right 500.
void SdlEvents::PostSize(uint32 token, int width, int height) {
    BRect frame = fWindows.Frame(token);
    const BPoint size = Units(width, height);
    frame.right = frame.left + size.x;
    frame.bottom = frame.top + size.y;
    fWindows.SetFrame(token, frame);
    fWindows.Post(token, ResizedMessage(size.x, size.y));
}

void SdlEvents::PostWindowEvent(const SDL_WindowEvent& event, uint32 token) {
    switch (event.event) {
    // SDL sends this for changes by the program and by the user alike, and follows the latter with
    // SDL_WINDOWEVENT_RESIZED; handling that too would post the size twice.
    case SDL_WINDOWEVENT_SIZE_CHANGED:
        PostSize(token, event.data1, event.data2);
        break;
    case SDL_WINDOWEVENT_MOVED: {
        BRect frame = fWindows.Frame(token);
        frame.OffsetTo(Units(event.data1, event.data2));
        fWindows.SetFrame(token, frame);
        fWindows.Post(token, MovedMessage(frame.LeftTop()));
        break;
    }
    case SDL_WINDOWEVENT_FOCUS_GAINED:
    case SDL_WINDOWEVENT_FOCUS_LOST:
        fWindows.Post(token, ActivatedMessage(event.event == SDL_WINDOWEVENT_FOCUS_GAINED));
        break;
    case SDL_WINDOWEVENT_MINIMIZED:
    case SDL_WINDOWEVENT_RESTORED: {
        // Minimizing and restoring share this message; the bool tells which one happened.
        BMessage minimized(B_MINIMIZE);
        minimized.AddBool("minimize", event.event == SDL_WINDOWEVENT_MINIMIZED);
        fWindows.Post(token, minimized);
        break;
    }
    case SDL_WINDOWEVENT_LEAVE: {
        BPoint where;
        uint32 buttons;
        // SDL's leave event has no position, so the place and buttons come from the window table.
        fWindows.GetMouse(token, &where, &buttons);
        fWindows.PostInput(token, MouseExitedMessage(where, buttons, fModifiers));
        break;
    }
    case SDL_WINDOWEVENT_CLOSE:
        fWindows.Post(token, BMessage(B_QUIT_REQUESTED));
        break;
    }
}

void SdlEvents::PostButton(const SDL_MouseButtonEvent& event, uint32 token) {
    uint32 button = PlatformButton(event.button);
    if (button == 0)
        return;
    uint32 what = event.type == SDL_MOUSEBUTTONDOWN ? B_MOUSE_DOWN : B_MOUSE_UP;
    // fButtons changes before the message is built: a press includes its own button, a release
    // does not. With primary held, pressing secondary reports both bits, and letting it go reports
    // primary alone.
    if (what == B_MOUSE_DOWN)
        fButtons |= button;
    else
        fButtons &= ~button;
    fWindows.PostInput(token, MouseMessage(what, Units(event.x, event.y), fButtons, event.clicks,
                                           UpdateModifiers()));
}

// A key press carries its text: the text input SDL sends right after it, or, when there is
// none (Ctrl or Alt held), the key's own character, so that Alt+S gives "s".
void SdlEvents::PostKey(const SDL_KeyboardEvent& event, uint32 token) {
    SDL_Keycode key = event.keysym.sym;
    // Comes before the return for modifier keys: pressing Shift alone posts nothing, yet
    // Modifiers() must reflect it.
    uint32 modifiers = UpdateModifiers();
    if (IsModifierKey(key))
        return;
    BString bytes;
    int32 rawChar;
    // Keys with a code, such as Tab or the arrows, post that one byte as text and raw character,
    // and leave the text queue and fTextAwaited alone.
    if (char code = KeyCode(key)) {
        bytes = BString(&code, 1);
        rawChar = code;
    } else {
        key = KeypadCharacter(key);
        bool printable = key >= ' ' && key < 127;
        rawChar = printable ? key : 0;
        // A release must not look for text: the input at the head of the queue would belong to
        // another press.
        bool hasText = event.type == SDL_KEYDOWN && TakeTextInput(&bytes);
        if (event.type == SDL_KEYDOWN)
            fTextAwaited = "";
        // Happens for keys outside ASCII. A key "é" (233) is posted on a press that brings text,
        // with raw character 0, but its release has none and ends here.
        if (!hasText && !printable)
            return;
        if (!hasText) {
            char character = static_cast<char>(key);
            // Shift+a gives 97 - 32 = 65, 'A'. Characters other than a to z stay as they are on
            // the key.
            if ((modifiers & B_SHIFT_KEY) != 0 && character >= 'a' && character <= 'z')
                character -= 'a' - 'A';
            bytes = BString(&character, 1);
            // Without Command, Control or Option held the key also has text input.
            if (event.type == SDL_KEYDOWN &&
                (modifiers & (B_COMMAND_KEY | B_CONTROL_KEY | B_OPTION_KEY)) == 0)
                fTextAwaited = bytes;
        }
    }
    uint32 what = event.type == SDL_KEYDOWN ? B_KEY_DOWN : B_KEY_UP;
    // The number comes from the original keysym, not from key, which KeypadCharacter may have
    // replaced: the keypad's plus has the text "+" but keeps its own scan code.
    fWindows.PostInput(
        token, KeyMessage(what, bytes.String(), KeyNumber(event.keysym), rawChar, modifiers));
}

} // namespace BPrivate
