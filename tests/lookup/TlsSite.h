// TlsSite: a dictionary web site on nginx with TLS, on 127.0.0.1, with certificates that the
// test makes with openssl: a CA of its own (its bundle is what SSL_CERT_FILE names), a
// certificate it signed for localhost, one it signed for another host name (the default
// server's, shown to a client that sends no server name), and a self-signed one nobody
// trusts. Pages are words/<word>.html, gzip-compressed for clients that accept it.
#pragma once

#include <string>

#include "NginxServer.h"

class TlsSite {
public:
    // An empty text once nginx accepts connections, else what went wrong.
    std::string Start(const std::string& folder);
    // https://localhost on this port: the trusted certificate, through the server name only.
    int SecurePort() const { return fSecurePort; }
    // https on this port: the self-signed certificate.
    int UntrustedPort() const { return fUntrustedPort; }
    // http on this port: every page redirects to its https address.
    int PlainPort() const { return fNginx.Port(); }
    const std::string& CaBundle() const { return fCaBundle; }
    std::string AccessLog() const { return fNginx.AccessLog(); }

private:
    std::string MakeCertificates();
    std::string ServerBlock(int port, const std::string& name, const std::string& certificate,
                            bool defaultServer) const;

    NginxServer fNginx;
    std::string fFolder;
    std::string fCaBundle;
    int fSecurePort = 0;
    int fUntrustedPort = 0;
};
