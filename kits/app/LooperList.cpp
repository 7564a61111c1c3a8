#include "LooperList.h"

#include <map>
#include <mutex>

namespace BPrivate::LooperList {

namespace {

// Held only for a map operation, never across a wait.
struct List {
    std::mutex mutex;
    std::map<const BLooper*, std::shared_ptr<LooperState>> loopers;
};

// Never destroyed: loopers may still be deleted while the process exits.
List& TheList() {
    static List* list = new List;
    return *list;
}

} // namespace

void Add(const BLooper* looper, std::shared_ptr<LooperState> state) {
    List& list = TheList();
    std::lock_guard<std::mutex> guard(list.mutex);
    list.loopers[looper] = std::move(state);
}

void Remove(const BLooper* looper) {
    List& list = TheList();
    std::lock_guard<std::mutex> guard(list.mutex);
    list.loopers.erase(looper);
}

std::shared_ptr<LooperState> Find(const BLooper* looper) {
    List& list = TheList();
    std::lock_guard<std::mutex> guard(list.mutex);
    auto found = list.loopers.find(looper);
    return found == list.loopers.end() ? nullptr : found->second;
}

} // namespace BPrivate::LooperList
