// QuitSignals: while an application runs, SIGTERM, SIGINT and SIGHUP (the session ending, a
// kill, Control+C in its terminal) ask it to quit, as its windows' close boxes do, so that it
// ends with its usual work (settings written). A second signal ends the process at once.
#pragma once

#include <thread>

class BLooper;

namespace BPrivate {

class QuitSignals {
public:
    // Posts B_QUIT_REQUESTED to application on the first signal; from then until the object
    // goes, the signals have these handlers.
    explicit QuitSignals(BLooper* application);
    // Gives the signals back their earlier handlers.
    ~QuitSignals();
    QuitSignals(const QuitSignals&) = delete;
    QuitSignals& operator=(const QuitSignals&) = delete;

private:
    void Watch();

    BLooper* fApplication;
    std::thread fThread;
};

} // namespace BPrivate
