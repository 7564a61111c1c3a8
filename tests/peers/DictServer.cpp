#include "DictServer.h"

#include <poll.h>
#include <sstream>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include "Ports.h"
#include "TestHome.h"

namespace {

const char kDictd[] = "/usr/sbin/dictd";
const char kDictfmt[] = "/usr/bin/dictfmt";
const char kUnshare[] = "/usr/bin/unshare";
constexpr int kStartAttempts = 3;
constexpr int kStartTimeoutMs = 5000;

// dictd drops root rights before it opens its log, so the file must be writable by anyone.
void CreateOpenFile(const std::string& path) {
    WriteFileText(path, "");
    chmod(path.c_str(), 0666);
}

// dictd greets every client with the machine's full name, which it looks up anew for each
// connection. On a machine whose name is not in /etc/hosts that lookup asks DNS, and a query
// the network drops holds the greeting for 5 s, longer than a lookup waits for a first byte.
// Where the test may (root with the right to make namespaces, which a container may withhold),
// the server gets a host name of its own that /etc/hosts always has.
bool CanNameLocalhost() {
    static const bool can = geteuid() == 0 && access(kUnshare, X_OK) == 0 &&
                            ChildProcess::RunToEnd({kUnshare, "--uts", "hostname", "localhost"},
                                                   "/dev/null", "/dev/null", 5000);
    return can;
}

std::vector<std::string> NamedLocalhost(std::vector<std::string> command) {
    if (CanNameLocalhost())
        command.insert(command.begin(), {kUnshare, "--uts", "/bin/sh", "-c",
                                         "hostname localhost && exec \"$0\" \"$@\""});
    return command;
}

} // namespace

std::string DictServer::Start(const std::string& folder, const std::string& name,
                              const std::string& textPath) {
    std::string missing = MissingTool(kDictd, "dictd");
    if (missing.empty())
        missing = MissingTool(kDictfmt, "dictfmt");
    if (!missing.empty())
        return missing;
    fFolder = folder;
    const std::string error = Build(name, textPath);
    if (!error.empty())
        return error;
    return Serve(folder, {{name, folder + "/" + name, false}});
}

std::string DictServer::Serve(const std::string& folder, const std::vector<Database>& databases) {
    const std::string missing = MissingTool(kDictd, "dictd");
    if (!missing.empty())
        return missing;
    fFolder = folder;
    // The free port is only free when it is looked for; another program may take it first.
    for (int attempt = 0; attempt < kStartAttempts; attempt++) {
        fPort = FindFreePort();
        const std::string error = WriteConfiguration(databases);
        if (!error.empty())
            return error;
        const std::string log = fFolder + "/dictd.log";
        CreateOpenFile(log);
        CreateOpenFile(fFolder + "/dictd.pid");
        if (!fProcess.Start(
                NamedLocalhost({kDictd, "-c", fFolder + "/dictd.conf", "-p", std::to_string(fPort),
                                "--listen-to", "127.0.0.1", "-d", "nodetach", "-L", log,
                                "--pid-file", fFolder + "/dictd.pid"}),
                fFolder + "/dictd.out"))
            return "dictd could not be started";
        if (WaitForPort(fPort, kStartTimeoutMs) && fProcess.Running())
            return "";
        fProcess.Stop();
    }
    return "dictd did not accept connections: " + ReadFileText(fFolder + "/dictd.out");
}

std::string DictServer::Build(const std::string& name, const std::string& textPath) {
    const std::string base = fFolder + "/" + name;
    if (!ChildProcess::RunToEnd(
            {kDictfmt, "-j", "--utf8", "-s", "Lookup test words", "-u", "file:test", base},
            fFolder + "/dictfmt.out", textPath, 10000))
        return "dictfmt failed: " + ReadFileText(fFolder + "/dictfmt.out");
    chmod((base + ".dict").c_str(), 0644);
    chmod((base + ".index").c_str(), 0644);
    return "";
}

std::string DictServer::WriteConfiguration(const std::vector<Database>& databases) {
    std::ostringstream text;
    text << "global {\n  listen_to 127.0.0.1\n  port " << fPort << "\n}\n";
    for (const Database& database : databases) {
        text << "database " << database.name << " {\n"
             << "  data \"" << database.base << (database.zipped ? ".dict.dz" : ".dict") << "\"\n"
             << "  index \"" << database.base << ".index\"\n}\n";
    }
    const std::string path = fFolder + "/dictd.conf";
    if (!WriteFileText(path, text.str()))
        return "cannot write " + path;
    chmod(path.c_str(), 0644);
    return "";
}

std::string DictServer::Define(const std::string& database, const std::string& word) const {
    const int fd = ConnectToPort(fPort);
    if (fd < 0)
        return "";
    const std::string request = "DEFINE " + database + " \"" + word + "\"\r\nQUIT\r\n";
    std::string reply;
    if (send(fd, request.data(), request.size(), MSG_NOSIGNAL) ==
        static_cast<ssize_t>(request.size())) {
        pollfd wait = {fd, POLLIN, 0};
        char buffer[4096];
        ssize_t count;
        while (poll(&wait, 1, 5000) == 1 && (count = recv(fd, buffer, sizeof buffer, 0)) > 0)
            reply.append(buffer, count);
    }
    close(fd);
    return reply;
}
