// The main window's part in a lookup: the thread entries of a remote and a web lookup, the steps
// the engine leaves to the window, and the window services the engine asks for.
#include <utility>

#include "Button.h"
#include "MemoryAhead.h"
#include "TextControl.h"
#include "library/XMLPrefs.h"
#include "lookup/DefinitionNavigator.h"
#include "lookup/DefinitionSplitter.h"
#include "lookup/HtmlStripper.h"
#include "lookup/LinkConverter.h"
#include "lookup/LookupLimits.h"
#include "lookup/SourceLookup.h"
#include "settings/Settings.h"
#include "ui/DTextView.h"
#include "ui/DView.h"
#include "ui/DWindow.h"

int32 DWindow::RemoteSearch(void* data) {
    return SourceLookup(*static_cast<DWindow*>(data)).Run();
}

int32 DWindow::WebSearch(void* data) {
    return SourceLookup(*static_cast<DWindow*>(data)).RunWeb();
}

int32 DWindow::SplitDefinitions(BString reply) {
    return DefinitionSplitter(*this).Split(std::move(reply));
}

void DWindow::StripHTML(int32 i) {
    HtmlStripper::StripDefinition(*this, i);
}

void DWindow::ConvertLinks(int32 i) {
    LinkConverter::ConvertDefinition(*this, i);
}

int32 DWindow::ChangeDefinition(int32 i) {
    return DefinitionNavigator::ChangeDefinition(*this, i);
}

void DWindow::SetWindowTitle(const char* title) {
    if (!Lock())
        return;
    SetTitle(title);
    Unlock();
}

BString DWindow::GetWordText() {
    BString word;
    if (Lock()) {
        word = mainView->termControl->Text();
        Unlock();
    }
    return word;
}

void DWindow::SetLookupLabel(const char* label) {
    if (!Lock())
        return;
    mainView->lookupButton->SetLabel(label);
    Unlock();
}

void DWindow::ShowDefinition(const BString& text, const char* title, bool previousEnabled,
                             bool nextEnabled) {
    if (!Lock())
        return;
    textView->SetDefinition(ShownCopy(text));
    // The definitions of a lookup show with the button that clears them, which the engine
    // labels so when it has handed over; labelling it here as well puts both in one update,
    // instead of the button changing a frame after a large text was drawn.
    mainView->lookupButton->SetLabel("Clear");
    SetTitle(title);
    mainView->prevButton->SetEnabled(previousEnabled);
    mainView->nextButton->SetEnabled(nextEnabled);
    Unlock();
}

void DWindow::PrepareToShow() {
    textView->PrepareFonts();
}

void DWindow::KeepShownRoom(std::string room) {
    if (!Lock())
        return;
    shownRoom = std::move(room);
    Unlock();
}

BString DWindow::ShownCopy(const BString& text) {
    std::string room;
    room.swap(shownRoom);
    const size_t length = size_t(text.Length());
    if (length < size_t(kLargeReply) || length >= room.capacity())
        return text;
    room.assign(text.String(), length);
    // The room is as large as the reply: what it holds past the copy goes back.
    BPrivate::ReleaseMemory(room.data() + length + 1, room.capacity() - length - 1);
    return BString(std::move(room));
}

void DWindow::GetSourceFields(BString* fields) {
    prefs->GetSource(sourceNumber, fields);
}

bool DWindow::GetProxy() {
    return settings->GetProxy();
}

BString DWindow::GetProxyAddr() {
    return settings->ProxyAddrCopy();
}

int32 DWindow::GetProxyPort() {
    return settings->GetProxyPort();
}
