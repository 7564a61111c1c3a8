/*
 * Runs nginx as a child process for a test and returns failures as text instead of asserting.
 * Start takes a free port, writes a configuration made from that port and the test's folder,
 * launches nginx and waits until the port answers. The folder and port that Start stores are what
 * the address, the access log and the configuration are built from, so Start has to come before
 * they are asked for.
 */
#include "NginxServer.h"

#include <sys/stat.h>

#include "Ports.h"
#include "TestHome.h"

namespace {

const char kNginx[] = "/usr/sbin/nginx";
constexpr int kStartTimeoutMs = 10000;

} // namespace

std::string NginxServer::Start(const std::string& folder, const std::string& serverDirectives,
                               const std::string& httpDirectives) {
    const std::string missing = MissingTool(kNginx, "nginx");
    if (!missing.empty())
        return missing;
    fFolder = folder;
    // The port must be known before the configuration is written, because its listen line contains
    // fPort.
    fPort = FindFreePort();
    if (fPort == 0)
        return "no free port on 127.0.0.1";
    mkdir((fFolder + "/www").c_str(), 0755);
    const std::string configPath = fFolder + "/nginx.conf";
    if (!WriteFileText(configPath, Configuration(serverDirectives, httpDirectives)))
        return "cannot write " + configPath;
    // -e: nginx opens its error log before it reads the configuration.
    if (!fProcess.Start({kNginx, "-p", fFolder, "-c", configPath, "-e", fFolder + "/error.log",
                         "-g", "daemon off;"},
                        fFolder + "/nginx.out"))
        return "nginx could not be started";
    // An answering port alone is not enough: another process may have taken it while this nginx
    // exited. "daemon off" keeps nginx in the foreground, so Running and Stop act on the server
    // itself.
    if (!WaitForPort(fPort, kStartTimeoutMs) || !fProcess.Running()) {
        fProcess.Stop();
        return "nginx did not start: " + ReadFileText(fFolder + "/nginx.out") +
               ReadFileText(fFolder + "/error.log");
    }
    return "";
}

std::string NginxServer::Url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(fPort) + path;
}

std::string NginxServer::AccessLog() const {
    return ReadFileText(fFolder + "/access.log");
}

std::string NginxServer::Configuration(const std::string& serverDirectives,
                                       const std::string& httpDirectives) const {
    const std::string& f = fFolder;
    // serverDirectives lands inside the server block after root, httpDirectives after that block
    // but still inside http. Both are inserted as they are, so they must bring their own
    // semicolons and braces.
    return "worker_processes 1;\n"
           "pid " +
           f +
           "/nginx.pid;\n"
           "events { worker_connections 64; }\n"
           "http {\n"
           "  access_log " +
           f +
           "/access.log;\n"
           "  client_body_temp_path " +
           f +
           "/client_body;\n"
           "  proxy_temp_path " +
           f +
           "/proxy;\n"
           "  fastcgi_temp_path " +
           f +
           "/fastcgi;\n"
           "  uwsgi_temp_path " +
           f +
           "/uwsgi;\n"
           "  scgi_temp_path " +
           f +
           "/scgi;\n"
           "  types { text/plain txt; application/x-test bin; }\n"
           "  default_type application/octet-stream;\n"
           "  server {\n"
           "    listen 127.0.0.1:" +
           std::to_string(fPort) +
           ";\n"
           "    root " +
           f + "/www;\n" + serverDirectives + "  }\n" + httpDirectives + "}\n";
}
