// verbarium-start: starts the program beside it, having asked the kernel to read the program
// and its libraries ahead.
//
// On a cold start the dynamic loader opens the program's libraries, some eighty of them, one
// after the other before main runs, and each is read from the disk as its first pages are
// touched: the start waits for one library after the other. Asked for all of them at once, from a
// process of their own, the disk reads them together while the loader works through them. The list
// is the libraries that the loader found when the program was built (cmake/ListLibraries.py): one
// that is elsewhere on this machine is only not read ahead.
//
// This file uses the C library alone, so that it is loaded at once itself.
#include <fcntl.h>
#include <limits.h>
#include <string.h>
#include <sys/uio.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

namespace {

constexpr const char* kLibraries[] = {
#include "app/ProgramLibraries.inc"
};

constexpr char kProgramName[] = "verbarium";

// Non-blocking, so that a FIFO in the program's place is not waited for.
void ReadAhead(const char* path) {
    const int fd = open(path, O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return;
    posix_fadvise(fd, 0, 0, POSIX_FADV_WILLNEED);
    close(fd);
}

// Whether the file's first page is in memory: then the program ran a moment ago, and its
// libraries are most likely in memory too. (mincore would tell only the file's owner.)
bool InMemory(const char* path) {
    const int fd = open(path, O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return false;
    char page[4096];
    iovec into{page, sizeof page};
    const bool cached = preadv2(fd, &into, 1, 0, RWF_NOWAIT) > 0;
    close(fd);
    return cached;
}

// The asking blocks for a while on a cold disk, so a grandchild does it: the program waits
// neither for it nor has a child of its own to reap, and no pipe that the program writes to is
// held open by it.
void ReadAheadAside(const char* program) {
    const pid_t child = fork();
    if (child == 0) {
        if (fork() == 0) {
            close_range(0, ~0U, 0);
            ReadAhead(program);
            for (const char* library : kLibraries)
                ReadAhead(library);
        }
        _exit(0);
    }
    if (child > 0)
        waitpid(child, nullptr, 0);
}

// The program file beside this one, or false when this one's own path is not known.
bool ProgramPath(char (&path)[PATH_MAX]) {
    const ssize_t length = readlink("/proc/self/exe", path, sizeof path);
    if (length <= 0 || static_cast<size_t>(length) >= sizeof path)
        return false;
    char* slash = static_cast<char*>(memrchr(path, '/', static_cast<size_t>(length)));
    if (slash == nullptr || slash + 1 + sizeof kProgramName > path + sizeof path)
        return false;
    memcpy(slash + 1, kProgramName, sizeof kProgramName);
    return true;
}

} // namespace

int main(int, char** argv) {
    char program[PATH_MAX];
    if (!ProgramPath(program)) {
        std::fputs("verbarium-start: cannot find the folder it is in\n", stderr);
        return 127;
    }
    if (!InMemory(program))
        ReadAheadAside(program);
    // The program sees the arguments as if it had been started itself.
    argv[0] = program;
    execv(program, argv);
    std::fprintf(stderr, "verbarium-start: cannot start %s: %s\n", program, strerror(errno));
    return 127;
}
