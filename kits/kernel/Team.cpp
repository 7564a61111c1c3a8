// Teams are processes. A child that has ended is reaped here, the first time anybody asks
// about it; a process that is gone, or a zombie that is not ours to reap, has ended.
#include <dirent.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "OS.h"

namespace {

bool HasEnded(pid_t process) {
    if (process == getpid())
        return false;
    const pid_t waited = waitpid(process, nullptr, WNOHANG);
    if (waited == process)
        return true;
    if (waited == 0)
        return false;
    if (kill(process, 0) != 0 && errno == ESRCH)
        return true;
    char path[64];
    snprintf(path, sizeof(path), "/proc/%d/stat", process);
    FILE* file = fopen(path, "r");
    if (file == nullptr)
        return true;
    // The state follows the command name, which is in parentheses and may hold blanks.
    char line[512] = {};
    const bool read = fgets(line, sizeof(line), file) != nullptr;
    fclose(file);
    const char* nameEnd = strrchr(line, ')');
    return !read || (nameEnd != nullptr && nameEnd[1] == ' ' && nameEnd[2] == 'Z');
}

int32 CountThreads(pid_t process) {
    char path[64];
    snprintf(path, sizeof(path), "/proc/%d/task", process);
    DIR* directory = opendir(path);
    if (directory == nullptr)
        return 0;
    int32 count = 0;
    while (const dirent* entry = readdir(directory)) {
        if (entry->d_name[0] != '.')
            count++;
    }
    closedir(directory);
    return count;
}

// The arguments as one line, separated by blanks, cut to what fits.
int32 ReadArguments(pid_t process, char* into, size_t size) {
    into[0] = '\0';
    char path[64];
    snprintf(path, sizeof(path), "/proc/%d/cmdline", process);
    FILE* file = fopen(path, "r");
    if (file == nullptr)
        return 0;
    const size_t length = fread(into, 1, size - 1, file);
    fclose(file);
    into[length] = '\0';
    // Each argument ends with a null byte, except the last one when it was cut.
    int32 count = length > 0 && into[length - 1] != '\0' ? 1 : 0;
    for (size_t i = 0; i < length; i++) {
        if (into[i] == '\0') {
            into[i] = ' ';
            count++;
        }
    }
    if (length > 0 && into[length - 1] == ' ')
        into[length - 1] = '\0';
    return count;
}

} // namespace

status_t get_team_info(team_id team, team_info* info) {
    if (info == nullptr)
        return B_BAD_VALUE;
    if (team <= 0 || HasEnded(team))
        return B_BAD_TEAM_ID;
    info->team = team;
    info->thread_count = CountThreads(team);
    info->argc = ReadArguments(team, info->args, sizeof(info->args));
    return B_OK;
}
