#include "MessageFilter.h"

#include "Handler.h"
#include "Looper.h"

BMessageFilter::BMessageFilter(message_delivery delivery, message_source source, filter_hook hook)
    : fDelivery(delivery), fSource(source), fHook(hook) {}

BMessageFilter::BMessageFilter(message_delivery delivery, message_source source, uint32 what,
                               filter_hook hook)
    : fDelivery(delivery), fSource(source), fWhat(what), fAnyCommand(false), fHook(hook) {}

BMessageFilter::BMessageFilter(uint32 what, filter_hook hook)
    : BMessageFilter(B_ANY_DELIVERY, B_ANY_SOURCE, what, hook) {}

// A filter deleted while still attached takes itself off its list, so that no handler is left
// with a dangling filter.
BMessageFilter::~BMessageFilter() {
    if (fOwner == nullptr || fOwner->RemoveFilter(this))
        return;
    if (auto* looper = dynamic_cast<BLooper*>(fOwner))
        looper->RemoveCommonFilter(this);
}

filter_result BMessageFilter::Filter(BMessage* message, BHandler** target) {
    return fHook != nullptr ? fHook(message, target, this) : B_DISPATCH_MESSAGE;
}

BLooper* BMessageFilter::Looper() const {
    return fOwner != nullptr ? fOwner->Looper() : nullptr;
}
