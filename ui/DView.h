// DView: the main window's top view with the query row: the source menu as the title of a
// box holding the word field, the history pop-up and the "<<", "Lookup" and ">>" buttons.
#pragma once

#include "View.h"

class BButton;
class BMenuItem;
class BPopUpMenu;
class BTextControl;
class DFilter;
class XMLPrefs;

class DView : public BView {
public:
    DView(BRect frame, const char* name);
    ~DView() override;

    void AttachedToWindow() override;
    virtual void BuildSourceMenu(XMLPrefs* library);

    BTextControl* termControl = nullptr;
    BButton* lookupButton = nullptr;
    BButton* nextButton = nullptr;
    BButton* prevButton = nullptr;
    BMenuItem* libraryFailedItem = nullptr;
    BPopUpMenu* historyMenu = nullptr;
    BPopUpMenu* sourceMenu = nullptr;
    DFilter* keyFilter = nullptr;
};
