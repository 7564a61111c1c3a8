// The process's list of live loopers. Lock and PostMessage look a looper up here instead of
// trusting the pointer, so that a looper that has been deleted fails them instead of being
// touched, and a thread that waits for a looper's lock keeps its state alive.
#pragma once

#include <memory>

class BLooper;

namespace BPrivate {

struct LooperState;

namespace LooperList {

void Add(const BLooper* looper, std::shared_ptr<LooperState> state);
void Remove(const BLooper* looper);
// Null when the looper has been deleted.
std::shared_ptr<LooperState> Find(const BLooper* looper);

} // namespace LooperList
} // namespace BPrivate
