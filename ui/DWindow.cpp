/*
 * Builds the main window and ends its worker threads when it is destroyed. The constructor first
 * copies the stored options into members, since the menu marks and the marked source are taken
 * from them, then stacks the menu bar, the main view and the status strip from top to bottom. The
 * result view is created hidden inside the main view and starts out below its visible part.
 * Showing the window comes last, because messages may arrive from then on.
 */
#include "ui/DWindow.h"
#include "Message.h"

#include "Box.h"
#include "MenuBar.h"
#include "MenuItem.h"
#include "PopUpMenu.h"
#include "ScrollView.h"
#include "StringView.h"
#include "TextControl.h"
#include "app/Constants.h"
#include "settings/Settings.h"
#include "ui/DTextView.h"
#include "ui/DView.h"
#include "ui/HostApplication.h"

namespace {

constexpr rgb_color kStatusColour = {222, 219, 222, 255};
constexpr rgb_color kBlack = {0, 0, 0, 255};
constexpr float kMaximumSize = 32768;

BMenuItem* AddItem(BMenu* menu, const char* label, uint32 what, bool marked = false) {
    BMenuItem* item = new BMenuItem(label, new BMessage(what));
    item->SetMarked(marked);
    menu->AddItem(item);
    return item;
}

// The kind travels in the UPDATE field, 0 from Program Update and 1 from XML Update, and the
// CHECK_UPDATE handler passes it to StartUpdateCheck.
BMessage* UpdateMessage(int8 kind) {
    BMessage* message = new BMessage(CHECK_UPDATE);
    message->AddInt8("UPDATE", kind);
    return message;
}

} // namespace

DWindow::DWindow(BRect frame)
    : BWindow(AtLeastMinimumSize(frame), TITLE_IDLE, B_DOCUMENT_WINDOW, 0, B_CURRENT_WORKSPACE) {
    HostApplication* application = HostApplication::Current();
    settings = application->settings;
    prefs = application->prefs;
    sourceNumber = settings->GetDatabase();
    keepPosition = settings->GetSaveWindow();
    colourResults = settings->GetColour();
    clearInput = settings->GetClearInput();
    checkUpdate = settings->GetCheckUpdate();
    predictText = settings->GetPredictText();

    const float width = Frame().Width();
    const float height = Frame().Height();
    SetSizeLimits(kMinimumWidth, kMaximumSize, kMinimumHeight, kMaximumSize);
    BuildMenus(width);

    // At the minimum height of 117 the view covers rows 18 to 104, and the status box starts at
    // 105.
    mainView = new DView(BRect(0, 18, width, height - 13), "MainView");
    AddChild(mainView);

    textView = new DTextView(BRect(0, 0, width - 14, 86), "Results", BRect(2, 2, width - 16, -230),
                             B_FOLLOW_ALL_SIDES, B_PULSE_NEEDED | B_FRAME_EVENTS);
    textView->SetZoom(settings->GetTextZoom());
    textView->MakeEditable(false);
    textView->SetStylable(true);
    textView->SetWordWrap(true);
    // Moved before it is wrapped, as BScrollView takes its own frame from its target. At height
    // 117 the top lands at 91, five units below the main view's bottom at 86, so the area only
    // comes into sight once the window grows.
    textView->MoveBy(0, height - 26);
    scrollView = new BScrollView("VerticalScroller", textView, B_FOLLOW_ALL_SIDES, B_WILL_DRAW,
                                 false, true, B_FANCY_BORDER);
    mainView->AddChild(scrollView);
    // ShowResultArea undoes this with a single Show; hides nest, so the calls have to stay paired.
    scrollView->Hide();

    // Three units of overhang on the left, right and bottom push those borders outside the window,
    // leaving the top one as a dividing line.
    BBox* statusBox = new BBox(BRect(-3, height - 12, width + 3, height + 3), nullptr,
                               B_FOLLOW_LEFT_RIGHT | B_FOLLOW_BOTTOM,
                               B_WILL_DRAW | B_NAVIGABLE_JUMP | B_FRAME_EVENTS, B_FANCY_BORDER);
    statusBox->SetLowColor(kStatusColour);
    statusBox->SetViewColor(kStatusColour);
    statusBox->SetHighColor(kBlack);
    AddChild(statusBox);
    statusView = new BStringView(BRect(4, 2, width + 1, 14), "StatusView", STATUS_WAITING,
                                 B_FOLLOW_LEFT_RIGHT | B_FOLLOW_BOTTOM, B_WILL_DRAW);
    statusView->SetLowColor(kStatusColour);
    statusView->SetViewColor(kStatusColour);
    statusView->SetHighColor(kBlack);
    // The strip shows ten rows of the view: capitals and descenders of a font a unit smaller
    // than the rest fit them whole at every scale.
    BFont statusFont(be_plain_font);
    statusFont.SetSize(be_plain_font->Size() - 1);
    statusView->SetFont(&statusFont);
    statusBox->AddChild(statusView);

    AddShortcut(B_LEFT_ARROW, B_COMMAND_KEY, new BMessage(PREV_DEF));
    AddShortcut(B_RIGHT_ARROW, B_COMMAND_KEY, new BMessage(NEXT_DEF));
    mainView->termControl->MakeFocus(true);
    // ItemAt returns null for a stored number that has no menu item, and then nothing is marked.
    if (BMenuItem* item = mainView->sourceMenu->ItemAt(sourceNumber))
        item->SetMarked(true);
    Show();
}

// KeepWorker drops ended threads only when it adds a new one, so some ids here may be stale;
// kill_thread returns an error for an id no longer in use.
DWindow::~DWindow() {
    for (thread_id worker : workers)
        kill_thread(worker);
}

void DWindow::BuildMenus(float width) {
    BMenuBar* menuBar = new BMenuBar(BRect(0, 0, width, 18), "MenuBar",
                                     B_FOLLOW_LEFT_RIGHT | B_FOLLOW_TOP, B_ITEMS_IN_ROW, true);
    AddChild(menuBar);

    BMenu* programMenu = new BMenu("Verbarium", B_ITEMS_IN_COLUMN);
    menuBar->AddItem(programMenu);
    saveSearchItem = new BMenuItem("Save Search", new BMessage(SAVE_SEARCH), 'S', B_COMMAND_KEY);
    saveSearchItem->SetEnabled(false);
    programMenu->AddItem(saveSearchItem);
    programUpdateItem = new BMenuItem("Program Update", UpdateMessage(0));
    programMenu->AddItem(programUpdateItem);
    xmlUpdateItem = new BMenuItem("XML Update", UpdateMessage(1));
    programMenu->AddItem(xmlUpdateItem);
    reloadItem = AddItem(programMenu, "Reload XML Definitions", Reload_XML);
    programMenu->AddSeparatorItem();
    AddItem(programMenu, "About", SHOW_ABOUT);

    BMenu* settingsMenu = new BMenu("Settings", B_ITEMS_IN_COLUMN);
    menuBar->AddItem(settingsMenu);
    keepItem = AddItem(settingsMenu, "Keep Window Position", KEEP_POSITION, keepPosition);
    colourItem = AddItem(settingsMenu, "Colour Results", COLOUR_RESULTS, colourResults);
    clearInputItem = AddItem(settingsMenu, "Clear input between searches", CLEAR_INPUT, clearInput);
    predictItem = AddItem(settingsMenu, "Use predictive input", PREDICT_TEXT, predictText);
    // The window keeps no flag of its own for the proxy, so the mark comes straight from the
    // settings.
    proxyItem =
        AddItem(settingsMenu, "Use proxy for HTTP connections", USE_PROXY, settings->GetProxy());
    checkUpdateItem =
        AddItem(settingsMenu, "Check for updates on start", STARTUP_UPDATE, checkUpdate);
}
