// BMenuField: a label and, right of the divider, a pop-up menu shown as a button-like field
// with the menu's label (the marked item's when the menu takes its label from the marked
// item). A click on the field opens the menu below it. The field owns the menu.
#pragma once

#include "String.h"
#include "View.h"

class BMenu;
class BMenuBar;
class BMenuItem;

namespace BPrivate {
class MenuFieldBar;
}

class BMenuField : public BView {
public:
    // The height grows to fit the font when the frame is too low for it. Without a label the
    // divider is 0.
    BMenuField(BRect frame, const char* name, const char* label, BMenu* menu,
               uint32 resizingMode = B_FOLLOW_LEFT | B_FOLLOW_TOP,
               uint32 flags = B_WILL_DRAW | B_NAVIGABLE);

    void AttachedToWindow() override;
    void Draw(BRect updateRect) override;

    void SetLabel(const char* label);
    const char* Label() const { return fLabel.String(); }
    // The left edge of the field, in the view's coordinates.
    void SetDivider(float divider);
    float Divider() const { return fDivider; }
    // A disabled field shows greyed and does not open; its menu's shortcuts do nothing.
    virtual void SetEnabled(bool enabled);
    bool IsEnabled() const;

    BMenu* Menu() const { return fMenu; }
    BMenuBar* MenuBar() const;
    // The item standing for the menu in the field; its label is what the field shows.
    BMenuItem* MenuItem() const;

private:
    BString fLabel;
    float fDivider;
    BMenu* fMenu;
    BPrivate::MenuFieldBar* fBar;
};
