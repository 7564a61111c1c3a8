// The kit's control look: bevels and arrows drawn through a view's own drawing calls, shared
// by the buttons, scroll bars and fields so that they look alike. Each leaves the view's high
// colour as it found it.
#pragma once

#include "GraphicsDefs.h"
#include "Rect.h"
#include "String.h"

class BView;

namespace BPrivate {

// The colour that marks the view with the keyboard focus.
inline constexpr rgb_color kFocusColor = {0, 0, 229, 255};

// A labelled control (a text field, a menu field) draws its label this far in from its left
// edge, and its text this far in from the field's outer edge, so that labels and texts line
// up down a column of controls.
inline constexpr float kLabelInset = 1;
inline constexpr float kFieldTextInset = 4;

// Where a labelled control's field starts when the program sets no divider: after the label
// and a gap; 0 without a label.
float LabelDivider(const BView* view, const char* label);

// factor below 1 darkens toward black, above 1 lightens toward white (2 is white). The
// result is opaque.
rgb_color Tint(rgb_color color, float factor);

// A raised face (light top and left edges, dark bottom and right, a dark outline); pressed
// swaps the edges and darkens the face.
void DrawBevel(BView* view, BRect rect, rgb_color base, bool pressed);

// A one-pixel frame drawn in topLeft above and to the left, bottomRight below and to the
// right: sunken when topLeft is the darker.
void StrokeFrame(BView* view, BRect rect, rgb_color topLeft, rgb_color bottomRight);

// A view still in the default white takes its parent's view colour, as its view and low
// colour; colours set before the view was attached stay.
void AdoptParentColors(BView* view);

// The text as it fits width in the view's font: whole, or cut at a character boundary, without
// the blanks before the cut, and ended with "...".
BString FittedLabel(const BView* view, const char* label, float width);

// The baseline that centres a line of the view's font between top and bottom.
float CentredBaseline(const BView* view, float top, float bottom);

enum class Direction { kUp, kDown, kLeft, kRight };
// A filled triangle pointing in direction, centred in rect.
void DrawArrow(BView* view, BRect rect, Direction direction, rgb_color color);

} // namespace BPrivate
