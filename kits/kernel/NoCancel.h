// Thread cancellation held off while in scope. A lookup or update thread may be killed at any
// cancellation point; inside the loader, a library's locks or a destructor's close() that would
// leave a lock taken or unwind out of a destructor, so those stretches run with it off.
#pragma once

#include <pthread.h>

namespace BPrivate {

class NoCancel {
public:
    NoCancel() { pthread_setcancelstate(PTHREAD_CANCEL_DISABLE, &fOld); }
    ~NoCancel() { pthread_setcancelstate(fOld, nullptr); }
    NoCancel(const NoCancel&) = delete;
    NoCancel& operator=(const NoCancel&) = delete;

private:
    int fOld;
};

} // namespace BPrivate
