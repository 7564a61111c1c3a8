// The main window's part in a lookup: the thread entries of a remote and a web lookup, the steps
// the engine leaves to the window, and the window services the engine asks for.
#include <utility>

#include "Button.h"
#include "TextControl.h"
#include "library/XMLPrefs.h"
#include "lookup/DefinitionNavigator.h"
#include "lookup/DefinitionSplitter.h"
#include "lookup/HtmlStripper.h"
#include "lookup/LinkConverter.h"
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
    textView->SetDefinition(text);
    // The definitions of a lookup show with the button that clears them, which the engine
    // labels so when it has handed over; labelling it here as well puts both in one update,
    // instead of the button changing a frame after a large text was drawn.
    mainView->lookupButton->SetLabel("Clear");
    SetTitle(title);
    mainView->prevButton->SetEnabled(previousEnabled);
    mainView->nextButton->SetEnabled(nextEnabled);
    Unlock();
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
