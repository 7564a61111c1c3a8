// DictdServer: a private dictd for the tests and the benchmark, in the foreground on
// 127.0.0.1 at a free port, serving the databases it is given; stopped with the object.
#pragma once

#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "tests/localdict/TestSupport.h"

namespace localdict_test {

// Start launches the process and waits until it accepts connections, Define opens a connection of
// its own for each query, and Stop ends the process. fPid ties them together: it is positive only
// while there is a child still to be stopped and waited for.
class DictdServer {
public:
    struct Database {
        std::string name;
        // The path without ".index" and ".dict" or ".dict.dz".
        std::string base;
        bool zipped;
    };

    ~DictdServer() { Stop(); }

    // "" once the server answers, else why it does not.
    std::string Start(const TestHome& folder, const std::vector<Database>& databases) {
        std::string dictd = FindProgram("dictd");
        if (dictd.empty())
            return MissingProgram("dictd", "dictd");
        std::string config = "global {\n listen_to 127.0.0.1\n}\n";
        for (const Database& database : databases) {
            // For a zipped database "db" with base "/t/db" this names /t/db.dict.dz as data and
            // /t/db.index as index.
            config += "database " + database.name + " {\n data \"" + database.base +
                      (database.zipped ? ".dict.dz" : ".dict") + "\"\n index \"" + database.base +
                      ".index\"\n}\n";
        }
        std::string configPath = folder.File("dictd.conf");
        WriteFile(configPath, config);
        fPort = FreePort();
        std::string port = std::to_string(fPort);
        // "-d nodetach" keeps dictd in the foreground, so fPid is the server itself and not a
        // parent that exits at once.
        const char* argv[] = {dictd.c_str(), "-c", configPath.c_str(), "-p",
                              port.c_str(),  "-d", "nodetach",         nullptr};
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
        int failed =
            posix_spawn(&fPid, dictd.c_str(), &actions, nullptr, const_cast<char**>(argv), environ);
        posix_spawn_file_actions_destroy(&actions);
        if (failed != 0) {
            // A failed spawn leaves the pid unspecified; -1 keeps Stop from signalling some other
            // process.
            fPid = -1;
            return "dictd could not be started";
        }
        // Up to 250 tries with 20 ms between them, about 5 seconds in all.
        for (int attempt = 0; attempt < 250; attempt++) {
            int fd = Connect();
            if (fd >= 0) {
                close(fd);
                return "";
            }
            // WNOHANG makes this a mere look at the child. When it has ended, this call also reaps
            // it, so fPid is cleared because the number may be reused.
            if (waitpid(fPid, nullptr, WNOHANG) == fPid) {
                fPid = -1;
                return "dictd ended at once (see its configuration " + configPath + ")";
            }
            usleep(20000);
        }
        // The process is still running here; Stop or the destructor ends it.
        return "dictd does not answer on port " + port;
    }

    void Stop() {
        if (fPid <= 0)
            return;
        // The wait after the signal blocks until the server is gone and leaves no zombie. Clearing
        // fPid makes a second Stop, such as the destructor's, do nothing.
        kill(fPid, SIGTERM);
        waitpid(fPid, nullptr, 0);
        fPid = -1;
    }

    int Port() const { return fPort; }

    // Everything the server sends for DEFINE database "word" and QUIT.
    std::string Define(const std::string& database, const std::string& word) const {
        int fd = Connect();
        if (fd < 0)
            return "";
        std::string request = "DEFINE " + database + " \"" + word + "\"\r\nQUIT\r\n";
        std::string reply;
        // MSG_NOSIGNAL turns a connection closed by the server into an error return instead of a
        // SIGPIPE that would end the test.
        if (send(fd, request.data(), request.size(), MSG_NOSIGNAL) ==
            static_cast<ssize_t>(request.size())) {
            pollfd wait = {fd, POLLIN, 0};
            char buffer[4096];
            ssize_t count;
            // QUIT makes the server close the connection, which recv reports as 0 and which ends
            // the loop. Each wait is limited to 5 seconds; on a timeout, what has arrived so far
            // is returned.
            while (poll(&wait, 1, 5000) == 1 && (count = recv(fd, buffer, sizeof buffer, 0)) > 0)
                reply.append(buffer, count);
        }
        close(fd);
        return reply;
    }

private:
    static int FreePort() {
        int fd = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address = {};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        // The port is still 0 here, which asks the system to choose a free one; getsockname then
        // reads the choice back.
        bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
        getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
        // Closed so that dictd can bind the port itself.
        close(fd);
        return ntohs(address.sin_port);
    }

    // Returns a connected socket that the caller must close, or -1.
    int Connect() const {
        int fd = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address = {};
        address.sin_family = AF_INET;
        address.sin_port = htons(fPort);
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        if (connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0)
            return fd;
        close(fd);
        return -1;
    }

    pid_t fPid = -1;
    int fPort = 0;
};

} // namespace localdict_test
