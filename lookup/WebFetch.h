// WebFetch: the GET of one web page for a lookup, through libcurl. It is the one place that
// speaks HTTP(S) with curl: TLS 1.2 or later with the certificate and host name verified
// (against the bundle SSL_CERT_FILE names, when set, else the system's), proxies (http URLs
// as proxy requests, https ones through CONNECT), chunked, gzip and deflate bodies, and
// redirects, followed here so that one from https to http can be refused.
//
// It runs on the lookup thread, which may be killed at any time. curl is never cancelled
// inside a call: cancellation is off during each, the waits for the network last at most
// 50 ms, and the thread can be cancelled between them. The handles are released by
// destructors, which unwinding runs also for a killed thread.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "SupportDefs.h"

struct WebRequest {
    std::string url;
    std::string userAgent;
    // Extra "Name: value" header lines, sent after the client's own.
    std::vector<std::string> headers;
    // The HTTP proxy's host name or address and its port; no host is a direct connection.
    std::string proxyHost;
    long proxyPort = 0;
};

struct WebPage {
    // The host of the page's address (after the redirects).
    std::string host;
    long status = 0;
    // The status line without its protocol: "404 Not Found".
    std::string statusText;
    std::string contentType;
    std::string body;
};

namespace WebFetch {

// The request's page once its final reply has arrived (whatever its status); false on every
// failure, with error set to a line that says what failed. progress is called between the
// waits, where the thread may be cancelled, with the count of body bytes received.
bool Fetch(const WebRequest& request, WebPage& page, std::string& error,
           const std::function<void(size_t received)>& progress);

} // namespace WebFetch
