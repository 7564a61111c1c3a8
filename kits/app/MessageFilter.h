// BMessageFilter: sees a message before its handler does and may consume it.
#pragma once

#include "SupportDefs.h"

class BHandler;
class BLooper;
class BMessage;
class BMessageFilter;

enum filter_result {
    B_SKIP_MESSAGE,
    B_DISPATCH_MESSAGE,
};

enum message_delivery {
    B_ANY_DELIVERY,
    B_DROPPED_DELIVERY,
    B_PROGRAMMED_DELIVERY,
};

enum message_source {
    B_ANY_SOURCE,
    B_REMOTE_SOURCE,
    B_LOCAL_SOURCE,
};

typedef filter_result (*filter_hook)(BMessage* message, BHandler** target, BMessageFilter* filter);

class BMessageFilter {
public:
    BMessageFilter(message_delivery delivery, message_source source, filter_hook hook = nullptr);
    BMessageFilter(message_delivery delivery, message_source source, uint32 what,
                   filter_hook hook = nullptr);
    explicit BMessageFilter(uint32 what, filter_hook hook = nullptr);
    virtual ~BMessageFilter();

    // The default calls the hook, or dispatches when there is none. The filter may change
    // *target to send the message to another handler.
    virtual filter_result Filter(BMessage* message, BHandler** target);

    message_delivery MessageDelivery() const { return fDelivery; }
    message_source MessageSource() const { return fSource; }
    uint32 Command() const { return fWhat; }
    bool FiltersAnyCommand() const { return fAnyCommand; }
    BLooper* Looper() const;

private:
    friend class BHandler;
    friend class BLooper;
    message_delivery fDelivery;
    message_source fSource;
    uint32 fWhat = 0;
    bool fAnyCommand = true;
    filter_hook fHook = nullptr;
    BHandler* fOwner = nullptr;
};
