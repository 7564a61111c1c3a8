/*
 * Turns the first SIGTERM, SIGINT or SIGHUP into a quit message: the handler writes a byte to a
 * pipe, and a thread blocked on its other end posts to the application. Pipe, counter and earlier
 * handlers are shared by the whole process, so only one object may exist at a time.
 */
#include "QuitSignals.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>

#include "AppDefs.h"
#include "Looper.h"

namespace BPrivate {

namespace {

constexpr int kSignals[] = {SIGTERM, SIGINT, SIGHUP};
constexpr char kSignalled = 's';
constexpr char kStop = 'q';

// A signal handler may only write to a pipe: the watching thread reads it and posts.
int sPipe[2] = {-1, -1};
// Counts all three signals together: SIGINT followed by SIGTERM already takes the second-signal
// path.
std::atomic<int> sReceived{0};
struct sigaction sEarlier[std::size(kSignals)];

void OnSignal(int number) {
    if (sReceived.fetch_add(1) > 0) {
        // Asked twice: the user does not want to wait for the quit.
        signal(number, SIG_DFL);
        // Blocked while its own handler runs, the signal stays pending and ends the process once
        // the handler returns.
        raise(number);
        return;
    }
    // The interrupted code may be about to read errno, which write can change.
    const int saved = errno;
    const char byte = kSignalled;
    [[maybe_unused]] const ssize_t written = write(sPipe[1], &byte, 1);
    errno = saved;
}

} // namespace

QuitSignals::QuitSignals(BLooper* application) : fApplication(application) {
    if (pipe2(sPipe, O_CLOEXEC) != 0)
        return;
    sReceived = 0;
    fThread = std::thread([this] { Watch(); });
    struct sigaction action = {};
    action.sa_handler = OnSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (size_t i = 0; i < std::size(kSignals); i++)
        sigaction(kSignals[i], &action, &sEarlier[i]);
}

QuitSignals::~QuitSignals() {
    if (!fThread.joinable())
        return;
    // Before the pipe closes, so that later signals no longer reach OnSignal.
    for (size_t i = 0; i < std::size(kSignals); i++)
        sigaction(kSignals[i], &sEarlier[i], nullptr);
    const char byte = kStop;
    while (write(sPipe[1], &byte, 1) < 0 && errno == EINTR) {
    }
    fThread.join();
    close(sPipe[0]);
    close(sPipe[1]);
    sPipe[0] = sPipe[1] = -1;
}

void QuitSignals::Watch() {
    for (;;) {
        char byte;
        const ssize_t count = read(sPipe[0], &byte, 1);
        if (count < 0 && errno == EINTR)
            continue;
        // Bytes arrive in order, so a signal written before kStop is still posted.
        if (count <= 0 || byte == kStop)
            return;
        fApplication->PostMessage(B_QUIT_REQUESTED);
    }
}

} // namespace BPrivate
