// BHandler: an object that messages are delivered to, inside a looper.
#pragma once

#include <vector>

#include "String.h"
#include "SupportDefs.h"

class BLooper;
class BMessage;
class BMessageFilter;

class BHandler {
public:
    explicit BHandler(const char* name = nullptr);
    virtual ~BHandler();

    virtual void MessageReceived(BMessage* message);

    BLooper* Looper() const { return fLooper; }
    const char* Name() const { return fName.String(); }
    void SetName(const char* name) { fName = name; }

    // Messages go on to the next handler when this one does not handle them.
    void SetNextHandler(BHandler* handler) { fNextHandler = handler; }
    BHandler* NextHandler() const { return fNextHandler; }

    // Filters run, in the order added, before a message reaches this handler.
    // The handler does not own them.
    virtual void AddFilter(BMessageFilter* filter);
    virtual bool RemoveFilter(BMessageFilter* filter);
    const std::vector<BMessageFilter*>& FilterList() const { return fFilters; }

    // Locks the handler's looper; false when it has none or is being destroyed.

private:
    friend class BLooper;
    BString fName;
    BLooper* fLooper = nullptr;
    BHandler* fNextHandler = nullptr;
    std::vector<BMessageFilter*> fFilters;
};
