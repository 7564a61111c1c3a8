/*
 * Passes messages along a chain of handlers and ties a filter to one owner at a time, undoing the
 * ties to looper and filters on destruction.
 */
#include "Handler.h"

#include <algorithm>

#include "Looper.h"
#include "MessageFilter.h"

BHandler::BHandler(const char* name) : fName(name) {}

BHandler::~BHandler() {
    if (fLooper != nullptr && fLooper != this)
        fLooper->RemoveHandler(this);
    // The filters may outlive this handler; with no owner they can be added to another.
    for (BMessageFilter* filter : fFilters)
        filter->fOwner = nullptr;
}

void BHandler::MessageReceived(BMessage* message) {
    if (fNextHandler != nullptr)
        fNextHandler->MessageReceived(message);
}

void BHandler::AddFilter(BMessageFilter* filter) {
    if (filter == nullptr || filter->fOwner != nullptr)
        return;
    filter->fOwner = this;
    fFilters.push_back(filter);
}

bool BHandler::RemoveFilter(BMessageFilter* filter) {
    auto found = std::find(fFilters.begin(), fFilters.end(), filter);
    if (found == fFilters.end())
        return false;
    fFilters.erase(found);
    filter->fOwner = nullptr;
    return true;
}
