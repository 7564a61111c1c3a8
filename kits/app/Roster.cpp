// Other programs are started with posix_spawn and never through a shell, so no argument is
// interpreted. glibc's posix_spawn reports a failed exec as its result, so a file that cannot
// be run gives an error instead of a team.
#include "Roster.h"

#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <vector>

extern char** environ;

namespace {

constexpr const char* kOpener = "xdg-open";

status_t ErrorFor(int error) {
    switch (error) {
    case ENOENT:
    case ENOTDIR:
        return B_ENTRY_NOT_FOUND;
    case EACCES:
    case EPERM:
        return B_PERMISSION_DENIED;
    case ENOMEM:
        return B_NO_MEMORY;
    default:
        return B_ERROR;
    }
}

// Starts program with the arguments (the program's name first), searching PATH only when
// asked to.
status_t Spawn(const char* program, const std::vector<const char*>& arguments, bool searchPath,
               team_id* team) {
    std::vector<char*> argv;
    for (const char* argument : arguments)
        argv.push_back(const_cast<char*>(argument));
    argv.push_back(nullptr);

    // The child starts with default signal handling (this program ignores SIGPIPE) and with
    // no signal blocked, whatever the launching thread had.
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t signals;
    sigemptyset(&signals);
    posix_spawnattr_setsigmask(&attributes, &signals);
    sigaddset(&signals, SIGPIPE);
    posix_spawnattr_setsigdefault(&attributes, &signals);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);

    pid_t child = -1;
    const int error =
        searchPath ? posix_spawnp(&child, program, nullptr, &attributes, argv.data(), environ)
                   : posix_spawn(&child, program, nullptr, &attributes, argv.data(), environ);
    posix_spawnattr_destroy(&attributes);
    if (error != 0)
        return ErrorFor(error);
    if (team != nullptr)
        *team = child;
    return B_OK;
}

// xdg-open knows no "--": an argument that starts with "-" would be taken as an option.
status_t Open(const char* what, team_id* team) {
    if (what[0] == '-')
        return B_BAD_VALUE;
    return Spawn(kOpener, {kOpener, what}, true, team);
}

status_t LaunchEntry(const entry_ref* ref, int argc, const char* const* args, team_id* team) {
    if (ref == nullptr || ref->path.IsEmpty() || argc < 0 || (argc > 0 && args == nullptr))
        return B_BAD_VALUE;
    const char* path = ref->path.String();
    struct stat status;
    if (stat(path, &status) != 0)
        return ErrorFor(errno);
    if (!S_ISREG(status.st_mode) || access(path, X_OK) != 0)
        return Open(path, team);
    std::vector<const char*> arguments{path};
    arguments.insert(arguments.end(), args, args + argc);
    return Spawn(path, arguments, false, team);
}

const BRoster sRoster;

} // namespace

const BRoster* be_roster = &sRoster;

// The preferred application is chosen by the argument's own type, so the MIME type is not
// passed on.
status_t BRoster::Launch(const char*, int argc, const char* const* args, team_id* team) const {
    if (argc < 1 || args == nullptr || args[0] == nullptr)
        return B_BAD_VALUE;
    return Open(args[0], team);
}

status_t BRoster::Launch(const entry_ref* ref, const BMessage*, team_id* team) const {
    return LaunchEntry(ref, 0, nullptr, team);
}

status_t BRoster::Launch(const entry_ref* ref, int argc, const char* const* args,
                         team_id* team) const {
    return LaunchEntry(ref, argc, args, team);
}
