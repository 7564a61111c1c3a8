/*
 * Drives an X server and its windows through command-line tools run as child processes.
 * Xvfb::Start yields the display name that the other helpers take. Run is the common path: it
 * starts a tool with that DISPLAY, collects its output through a pipe and returns it with the exit
 * status, from which the window search, the geometry query and the screenshot take their answers.
 * RequireTool goes first where a missing tool should be reported by its package.
 */
#include "GuiSupport.h"

#include "ChildProcess.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <limits>
#include <map>
#include <sstream>
#include <thread>

#include <gtest/gtest.h>

namespace gui {

namespace {

// Returns only at end of file, when no process holds the write end any more, or on a read error,
// with whatever had arrived by then.
std::string ReadAll(int fd) {
    std::string text;
    char buffer[4096];
    ssize_t length;
    while ((length = read(fd, buffer, sizeof buffer)) > 0)
        text.append(buffer, length);
    return text;
}

} // namespace

bool RequireTool(const char* tool, const char* package) {
    const char* path = getenv("PATH");
    std::string directories = path != nullptr ? path : "/usr/bin:/bin";
    size_t start = 0;
    while (start <= directories.size()) {
        size_t end = directories.find(':', start);
        // For "/usr/bin:/bin" the first pass has start 0 and end 8, the second start 9 and no
        // colon; end is then npos, and substr cuts the oversized length down to "/bin".
        std::string directory = directories.substr(start, end - start);
        if (access((directory + "/" + tool).c_str(), X_OK) == 0)
            return true;
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
    ADD_FAILURE() << tool << " is missing: install the Debian package " << package;
    return false;
}

bool Xvfb::Start() {
    if (!RequireTool("Xvfb", "xvfb"))
        return false;
    int ready[2];
    if (pipe2(ready, O_CLOEXEC) != 0)
        return false;
    // -noreset keeps what a test sets on the root window (its X resources) when the client
    // that set it disconnects.
    ChildRequest request;
    request.arguments = {"Xvfb",        "-displayfd", "3",   "-screen", "0",
                         "1024x768x24", "-nolisten",  "tcp", "-noreset"};
    request.searchPath = true;
    request.outputPath = "/dev/null";
    // The child gets the pipe's write end as fd 3, on which Xvfb writes its display number.
    request.passed = {{ready[1], 3}};
    const bool started = fProcess.Start(request);
    // While the parent held this end open, ReadAll would never see end of file. If Xvfb dies
    // early, the pipe closes too and the number stays empty.
    close(ready[1]);
    std::string number = started ? ReadAll(ready[0]) : "";
    close(ready[0]);
    // The number comes with a newline, so "99\n" has to become ":99".
    while (!number.empty() && (number.back() == '\n' || number.back() == ' '))
        number.pop_back();
    if (!started || number.empty()) {
        ADD_FAILURE() << "Xvfb did not start";
        Stop();
        return false;
    }
    fDisplay = ":" + number;
    return true;
}

CommandResult Run(const std::vector<std::string>& command, const std::string& display) {
    CommandResult result;
    int output[2];
    if (pipe2(output, O_CLOEXEC) != 0)
        return result;
    ChildRequest request;
    request.arguments = command;
    request.searchPath = true;
    request.environment = EnvironmentWith({"DISPLAY=" + display});
    request.outputFd = output[1];
    ChildProcess process;
    const bool started = process.Start(request);
    close(output[1]);
    if (started) {
        // Read before waiting: a child with more output than the pipe holds would block on writing
        // and never exit. When the start fails, the status stays -1.
        result.output = ReadAll(output[0]);
        result.status = process.WaitForExit(std::numeric_limits<int>::max());
    }
    close(output[0]);
    return result;
}

unsigned long WaitForWindow(const std::string& display, const std::string& title, int timeoutMs) {
    if (!RequireTool("xdotool", "xdotool"))
        return 0;
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    // The search runs at least once, even with a timeout of 0.
    do {
        CommandResult found = Run({"xdotool", "search", "--onlyvisible", "--name", title}, display);
        // xdotool prints one id per line, and stoul stops at the first character that is not a
        // digit, so the first match is taken.
        if (found.status == 0 && !found.output.empty())
            return std::stoul(found.output);
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    } while (std::chrono::steady_clock::now() < deadline);
    return 0;
}

bool GetWindowGeometry(const std::string& display, unsigned long window, Geometry* geometry) {
    CommandResult result =
        Run({"xdotool", "getwindowgeometry", "--shell", std::to_string(window)}, display);
    if (result.status != 0)
        return false;
    // Lines of NAME=value.
    std::map<std::string, int> values;
    std::istringstream lines(result.output);
    for (std::string line; std::getline(lines, line);) {
        // In "WIDTH=379" the sign is at 5, so the name is the first five characters and the number
        // starts at 6.
        size_t equals = line.find('=');
        if (equals != std::string::npos)
            values[line.substr(0, equals)] = atoi(line.c_str() + equals + 1);
    }
    geometry->x = values["X"];
    geometry->y = values["Y"];
    geometry->width = values["WIDTH"];
    geometry->height = values["HEIGHT"];
    return values.count("WIDTH") != 0 && values.count("HEIGHT") != 0;
}

bool Screenshot(const std::string& display, const std::string& path) {
    if (!RequireTool("import", "imagemagick"))
        return false;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    return Run({"import", "-window", "root", path}, display).status == 0;
}

} // namespace gui
