#include "MenuSession.h"

#include "Looper.h"
#include "Message.h"

namespace BPrivate {

MenuSession::MenuSession(BLooper* looper, BHandler* handler)
    : fNotifyLooper(looper), fNotifyHandler(handler) {}

void MenuSession::SetWindow(BLooper* window) {
    WaitLocker locker(fCondition);
    fWindow = window;
}

void MenuSession::Finish(BMenuItem* chosen, int32 switchTo, bool byKeyboard) {
    WaitLocker locker(fCondition);
    if (fFinished)
        return;
    fFinished = true;
    fChosen = chosen;
    fCondition.Broadcast();
    if (fCancelled || fNotifyHandler == nullptr)
        return;
    BMessage notice(kMenuClosed);
    notice.AddPointer("session", this);
    if (chosen != nullptr)
        notice.AddPointer("item", chosen);
    if (switchTo >= 0)
        notice.AddInt32("switch", switchTo);
    if (byKeyboard)
        notice.AddBool("keyboard", true);
    // The looper list makes this fail harmlessly once the opener's window is gone, and
    // removing the handler drops the notice.
    fNotifyLooper->PostMessage(&notice, fNotifyHandler);
}

BMenuItem* MenuSession::Wait() {
    WaitLocker locker(fCondition);
    fCondition.WaitUntil([&] { return fFinished; });
    return fChosen;
}

void MenuSession::Cancel() {
    WaitLocker locker(fCondition);
    if (fFinished)
        return;
    fCancelled = true;
    // The window stays until it has finished, and it finishes only under this lock, so it
    // is still there to take the request.
    if (fWindow != nullptr)
        fWindow->PostMessage(kMenuDismiss);
    fCondition.WaitUntil([&] { return fFinished; });
}

} // namespace BPrivate
