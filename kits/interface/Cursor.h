// BCursor: a mouse cursor, from the platform's 68-byte cursor data or one of the system's
// cursors. Byte 0 is the size (16), byte 1 the bits per pixel (1), bytes 2 and 3 the hot
// spot's row and column; then 16 rows of two bytes of colour bits (1 = black) and 16 rows of
// two bytes of mask bits (1 = opaque), the leftmost pixel in the most significant bit.
#pragma once

#include <memory>

#include "SupportDefs.h"

namespace BPrivate {
struct CursorShape;
}

enum BCursorID {
    B_CURSOR_ID_SYSTEM_DEFAULT = 1,
    B_CURSOR_ID_I_BEAM = 5,
};

class BCursor {
public:
    // Data that is not 16 × 16 at one bit per pixel gives the system's default cursor.
    explicit BCursor(const void* cursorData);
    explicit BCursor(BCursorID id);
    BCursor(const BCursor& other) = default;
    BCursor& operator=(const BCursor& other) = default;
    ~BCursor();

    status_t InitCheck() const { return fStatus; }

    // Kit-private: the shape the display server shows.
    const std::shared_ptr<const BPrivate::CursorShape>& Shape() const { return fShape; }

private:
    std::shared_ptr<const BPrivate::CursorShape> fShape;
    status_t fStatus = B_OK;
};

extern const BCursor* B_CURSOR_SYSTEM_DEFAULT;
extern const BCursor* B_CURSOR_I_BEAM;
