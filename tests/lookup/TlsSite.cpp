/*
 * Sets up a local https site: openssl makes the certificates, then nginx is started on them. The
 * order in Start matters: the folder is stored first because the later steps build paths from it,
 * the certificates exist before nginx is told to load them, and the ports are chosen before the
 * configuration text that names them. Steps report trouble as a text, and an empty text means
 * success.
 */
#include "TlsSite.h"

#include <vector>

#include "ChildProcess.h"
#include "Ports.h"
#include "TestHome.h"

namespace {

const char kOpenssl[] = "/usr/bin/openssl";
constexpr int kOpensslTimeoutMs = 20000;

// An EC key and a request (or, with -x509, a self-signed certificate) for subject.
std::vector<std::string> NewKey(const std::string& base, const std::string& subject) {
    // -nodes leaves the key without a passphrase, so nginx can load it unattended. Callers append
    // -out and, for a self-signed certificate, -x509.
    return {kOpenssl, "req",     "-newkey",     "ec",    "-pkeyopt", "ec_paramgen_curve:prime256v1",
            "-nodes", "-keyout", base + ".key", "-subj", subject};
}

} // namespace

std::string TlsSite::Start(const std::string& folder) {
    const std::string missing = MissingTool(kOpenssl, "openssl");
    if (!missing.empty())
        return missing;
    fFolder = folder;
    const std::string error = MakeCertificates();
    if (!error.empty())
        return error;
    fSecurePort = FindFreePort();
    fUntrustedPort = FindFreePort();
    const std::string secure = std::to_string(fSecurePort);
    // nginx fills in $request_uri itself: /words/house.html goes to the same path on the https
    // port.
    const std::string plainDirectives =
        "    location /words/ { return 301 https://localhost:" + secure + "$request_uri; }\n";
    // The first two blocks share a port and are told apart by the name the client sends; a client
    // that sends none, as for a bare IP address, gets the certificate for other.example.
    const std::string servers = ServerBlock(fSecurePort, "other.example", "other", true) +
                                ServerBlock(fSecurePort, "localhost", "localhost", false) +
                                ServerBlock(fUntrustedPort, "localhost", "untrusted", true);
    return fNginx.Start(fFolder, plainDirectives, servers);
}

std::string TlsSite::ServerBlock(int port, const std::string& name, const std::string& certificate,
                                 bool defaultServer) const {
    const std::string& f = fFolder;
    return "  server {\n"
           "    listen 127.0.0.1:" +
           std::to_string(port) + " ssl" + (defaultServer ? " default_server" : "") +
           ";\n"
           "    server_name " +
           name + ";\n    ssl_certificate " + f + "/" + certificate + ".pem;\n" +
           "    ssl_certificate_key " + f + "/" + certificate + ".key;\n" +
           "    ssl_protocols TLSv1.2 TLSv1.3;\n"
           "    root " +
           f +
           "/www;\n"
           "    types { text/html html; }\n"
           "    charset utf-8;\n"
           "    gzip on;\n"
           "    gzip_min_length 1;\n"
           "    location = /downgrade { return 302 http://127.0.0.1:" +
           std::to_string(fNginx.Port()) + "/words/house.html; }\n  }\n";
}

std::string TlsSite::MakeCertificates() {
    const std::string& f = fFolder;
    fCaBundle = f + "/ca.pem";
    // Collected first and run in this order at the end: the CA has to exist before it can sign.
    std::vector<std::vector<std::string>> commands;
    std::vector<std::string> ca = NewKey(f + "/ca", "/CN=Verbarium Test CA");
    ca.insert(ca.end(), {"-x509", "-days", "2", "-out", fCaBundle});
    commands.push_back(ca);
    for (const auto& [name, hosts] :
         {std::pair<std::string, std::string>{"localhost", "DNS:localhost"},
          {"other", "DNS:other.example"}}) {
        const std::string base = f + "/" + name;
        // Drops "DNS:", so "DNS:localhost" gives the subject /CN=localhost.
        std::vector<std::string> request = NewKey(base, "/CN=" + hosts.substr(4));
        request.insert(request.end(), {"-out", base + ".csr"});
        commands.push_back(request);
        // The signing command takes the host name from this file through -extfile, so it must be
        // on disk before the commands run.
        if (!WriteFileText(base + ".ext", "subjectAltName=" + hosts + "\n"))
            return "cannot write " + base + ".ext";
        commands.push_back({kOpenssl, "x509", "-req", "-in", base + ".csr", "-CA", fCaBundle,
                            "-CAkey", f + "/ca.key", "-CAcreateserial", "-days", "2", "-extfile",
                            base + ".ext", "-out", base + ".pem"});
    }
    // The name fits localhost but the test's CA did not sign it, so the trust check is what fails,
    // not the name check.
    std::vector<std::string> untrusted = NewKey(f + "/untrusted", "/CN=localhost");
    untrusted.insert(untrusted.end(),
                     {"-x509", "-days", "2", "-addext", "subjectAltName=DNS:localhost", "-out",
                      f + "/untrusted.pem"});
    commands.push_back(untrusted);
    for (const auto& command : commands) {
        if (!ChildProcess::RunToEnd(command, f + "/openssl.log", "/dev/null", kOpensslTimeoutMs))
            return "openssl failed: " + ReadFileText(f + "/openssl.log");
    }
    return "";
}
