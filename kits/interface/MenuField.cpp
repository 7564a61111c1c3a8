/*
 * Lays out a label beside a nested one-item menu bar and keeps the two in step. The constructor
 * settles height and divider first, then builds the bar in the space that remains; SetDivider
 * redoes that split later. Draw paints only the label, as the bar draws its own part.
 */
#include "MenuField.h"

#include <algorithm>

#include "ControlLook.h"
#include "InterfaceDefs.h"
#include "Menu.h"
#include "MenuFieldBar.h"
#include "MenuItem.h"
#include "MenuMetrics.h"

namespace {

// Room for a line of text in a field with a one-pixel border.
float FieldHeight(const BView* view) {
    return BPrivate::MenuMetrics::LineHeight(view) + 2;
}

} // namespace

BMenuField::BMenuField(BRect frame, const char* name, const char* label, BMenu* menu,
                       uint32 resizingMode, uint32 flags)
    : BView(frame, name, resizingMode, flags), fLabel(label), fMenu(menu) {
    // Only ever grows the height, and does so before Bounds() is read below, so the bar gets the
    // final height.
    ResizeTo(Bounds().Width(), std::max(Bounds().Height(), FieldHeight(this)));
    fDivider = BPrivate::LabelDivider(this, label);
    const BRect bounds = Bounds();
    fBar = new BPrivate::MenuFieldBar(BRect(fDivider, 0, bounds.right, bounds.bottom), menu);
    AddChild(fBar);
    // A menu that already has its mark shows it from the start.
    if (menu != nullptr && menu->IsLabelFromMarked())
        menu->SetLabelFromMarked(true);
}

void BMenuField::AttachedToWindow() {
    // The label stands on whatever the field stands on.
    const rgb_color background =
        Parent() != nullptr ? Parent()->ViewColor() : ui_panel_background();
    SetViewColor(background);
    SetLowColor(background);
    BView::AttachedToWindow();
}

void BMenuField::Draw(BRect) {
    if (fLabel.IsEmpty() || fDivider <= 0)
        return;
    const BRect bounds = Bounds();
    const float baseline = BPrivate::CentredBaseline(this, bounds.top, bounds.bottom);
    SetHighColor(IsEnabled() ? rgb_color{0, 0, 0, 255} : BMenu::DisabledTextColor());
    DrawString(fLabel.String(), BPoint(BPrivate::kLabelInset, baseline));
}

// The divider stays where it was: only the constructor measures the label.
void BMenuField::SetLabel(const char* label) {
    fLabel = label;
    Invalidate();
}

void BMenuField::SetDivider(float divider) {
    fDivider = std::max(0.0f, divider);
    fBar->MoveTo(fDivider, 0);
    // In a field 200 wide, a divider of 80 leaves the bar 120; one of 250 leaves it 0, not a
    // negative width.
    fBar->ResizeTo(std::max(0.0f, Bounds().Width() - fDivider), Bounds().Height());
    Invalidate();
}

void BMenuField::SetEnabled(bool enabled) {
    fBar->SetEnabled(enabled);
    Invalidate();
}

// SetEnabled switches only the bar, so enabling the field does not bring back one whose menu is
// itself disabled.
bool BMenuField::IsEnabled() const {
    return fBar->IsEnabled() && (fMenu == nullptr || fMenu->IsEnabled());
}

BMenuBar* BMenuField::MenuBar() const {
    return fBar;
}

BMenuItem* BMenuField::MenuItem() const {
    return fBar->ItemAt(0);
}
