/*
 * Builds the shape behind a cursor, either from a system cursor id or from a block of bytes
 * holding a 16 by 16 bitmap. Both constructors leave a shape set, falling back to the arrow.
 */
#include "Cursor.h"

#include "CursorShape.h"

namespace {

std::shared_ptr<const BPrivate::CursorShape> SystemShape(BPrivate::SystemCursor system) {
    auto shape = std::make_shared<BPrivate::CursorShape>();
    shape->system = system;
    return shape;
}

std::shared_ptr<const BPrivate::CursorShape> BitmapShape(const uint8* bytes) {
    auto shape = std::make_shared<BPrivate::CursorShape>();
    shape->system = BPrivate::SystemCursor::None;
    // The vertical coordinate of the hot spot comes first in the data.
    shape->hotY = bytes[2];
    shape->hotX = bytes[3];
    const uint8* colour = bytes + 4;
    const uint8* mask = bytes + 36;
    // 16 rows of 16 one-bit pixels take 32 bytes, so the image fills bytes 4 to 35 and the mask
    // bytes 36 to 67.
    for (int i = 0; i < 32; i++) {
        shape->mask[i] = mask[i];
        // The display inverts the screen under a set data bit without its mask bit.
        shape->data[i] = colour[i] & mask[i];
    }
    return shape;
}

const BCursor sDefaultCursor(B_CURSOR_ID_SYSTEM_DEFAULT);
const BCursor sIBeamCursor(B_CURSOR_ID_I_BEAM);

} // namespace

const BCursor* B_CURSOR_SYSTEM_DEFAULT = &sDefaultCursor;
const BCursor* B_CURSOR_I_BEAM = &sIBeamCursor;

BCursor::BCursor(const void* cursorData) {
    const uint8* bytes = static_cast<const uint8*>(cursorData);
    // Only the size and depth bytes are checked; the caller must supply all 68 bytes. Null or
    // another format gives the arrow and B_BAD_VALUE.
    if (bytes != nullptr && bytes[0] == 16 && bytes[1] == 1) {
        fShape = BitmapShape(bytes);
    } else {
        fShape = SystemShape(BPrivate::SystemCursor::Arrow);
        fStatus = B_BAD_VALUE;
    }
}

// An id other than the I-beam gives the arrow, with no error set here.
BCursor::BCursor(BCursorID id)
    : fShape(SystemShape(id == B_CURSOR_ID_I_BEAM ? BPrivate::SystemCursor::IBeam
                                                  : BPrivate::SystemCursor::Arrow)) {}

BCursor::~BCursor() = default;
