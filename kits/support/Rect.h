// The platform rectangle: four 32-bit floats, left, top, right and bottom, edges included.
// Width is right minus left, so a rectangle from 0 to 9 covers ten pixels.
#pragma once

#include <algorithm>

#include "Point.h"

// Keeps four public edges that no method puts in order, so a rectangle may be inverted; IsValid()
// tells. The Offset and Inset methods change this rectangle and return it for chaining, while
// their Copy forms work on a temporary and leave this one alone. Intersection and union go edge by
// edge without checking either operand.
class BRect {
public:
    float left = 0;
    float top = 0;
    // With left and top at 0, these make a default rectangle invalid, with a Width() of -1.
    float right = -1;
    float bottom = -1;

    constexpr BRect() = default;
    constexpr BRect(float l, float t, float r, float b) : left(l), top(t), right(r), bottom(b) {}
    constexpr BRect(BPoint leftTop, BPoint rightBottom)
        : left(leftTop.x), top(leftTop.y), right(rightBottom.x), bottom(rightBottom.y) {}

    void Set(float l, float t, float r, float b) {
        left = l;
        top = t;
        right = r;
        bottom = b;
    }

    constexpr float Width() const { return right - left; }
    constexpr float Height() const { return bottom - top; }
    // The cast drops the fraction: edges 0 and 9.7 give 9. The difference must fit an int32_t.
    int32_t IntegerWidth() const { return static_cast<int32_t>(right - left); }
    int32_t IntegerHeight() const { return static_cast<int32_t>(bottom - top); }
    // Equal edges are valid: 5 to 5 has width 0.
    constexpr bool IsValid() const { return left <= right && top <= bottom; }

    constexpr BPoint LeftTop() const { return {left, top}; }
    constexpr BPoint RightBottom() const { return {right, bottom}; }
    constexpr BPoint LeftBottom() const { return {left, bottom}; }
    constexpr BPoint RightTop() const { return {right, top}; }

    BRect& OffsetBy(float dx, float dy) {
        left += dx;
        right += dx;
        top += dy;
        bottom += dy;
        return *this;
    }
    BRect& OffsetBy(BPoint delta) { return OffsetBy(delta.x, delta.y); }
    // Shifts by the distance from the present corner, which keeps the size: moving left from 10 to
    // 4 shifts right by -6 too.
    BRect& OffsetTo(float x, float y) { return OffsetBy(x - left, y - top); }
    BRect& OffsetTo(BPoint where) { return OffsetTo(where.x, where.y); }
    // The width shrinks by twice dx, and a negative dx grows it. Insetting 0 to 9 by 5 gives 5 to
    // 4, which is invalid.
    BRect& InsetBy(float dx, float dy) {
        left += dx;
        right -= dx;
        top += dy;
        bottom -= dy;
        return *this;
    }
    BRect OffsetByCopy(float dx, float dy) const { return BRect(*this).OffsetBy(dx, dy); }
    BRect OffsetToCopy(float x, float y) const { return BRect(*this).OffsetTo(x, y); }
    BRect InsetByCopy(float dx, float dy) const { return BRect(*this).InsetBy(dx, dy); }

    constexpr bool Contains(BPoint p) const {
        return p.x >= left && p.x <= right && p.y >= top && p.y <= bottom;
    }
    constexpr bool Contains(const BRect& r) const {
        return r.left >= left && r.right <= right && r.top >= top && r.bottom <= bottom;
    }
    // Shared edges count: 0 to 9 and 9 to 20 meet at 9.
    constexpr bool Intersects(const BRect& r) const {
        return IsValid() && r.IsValid() && std::max(left, r.left) <= std::min(right, r.right) &&
               std::max(top, r.top) <= std::min(bottom, r.bottom);
    }

    // Intersection.
    constexpr BRect operator&(const BRect& r) const {
        // Disjoint operands give an invalid result: 0 to 4 and 6 to 9 give left 6, right 4.
        return {std::max(left, r.left), std::max(top, r.top), std::min(right, r.right),
                std::min(bottom, r.bottom)};
    }
    // Union (the smallest rectangle holding both).
    constexpr BRect operator|(const BRect& r) const {
        // An invalid operand still counts: the default rectangle joined with 5 to 9 gives 0 to 9.
        return {std::min(left, r.left), std::min(top, r.top), std::max(right, r.right),
                std::max(bottom, r.bottom)};
    }
    constexpr bool operator==(const BRect& other) const = default;
};
