/*
 * Fetches one page over HTTP or HTTPS and follows its redirects by hand. Fetch sets up one
 * Transfer, then calls Run for each address in turn until a reply is not a redirect, a redirect is
 * refused or curl fails. The callbacks gather the body and status line in the Transfer, where
 * Fetch reads them after Run; on a failure Describe turns curl's code into the error text.
 * Configure must succeed before the first Run, and one deadline spans all the requests.
 */
#include "lookup/WebFetch.h"

#include <curl/curl.h>
#include <pthread.h>

#include "NoCancel.h"
#include "OS.h"
#include "lookup/LookupLimits.h"
#include "lookup/LookupTexts.h"

namespace {

constexpr int kWaitMs = 50;
constexpr long kMaxRedirects = 10;

// Cancellation is off around every curl call, and in the destructors.
using BPrivate::NoCancel;

// The static keeps a failure too: once curl has failed to start, each later call returns false
// without trying again.
bool InitialiseCurl() {
    // Thread-safe since curl 7.84; once for the process.
    static const bool initialised = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
    return initialised;
}

// The host alone, without scheme, port or path, for the page and the error texts. A URL that curl
// cannot parse comes back whole, so the texts still name something.
std::string HostOf(const std::string& url) {
    std::string host = url;
    if (CURLU* parsed = curl_url()) {
        char* part = nullptr;
        if (curl_url_set(parsed, CURLUPART_URL, url.c_str(), 0) == CURLUE_OK &&
            curl_url_get(parsed, CURLUPART_HOST, &part, 0) == CURLUE_OK) {
            host = part;
            // curl allocated this string, so it is copied into host first and released with curl's
            // own function.
            curl_free(part);
        }
        curl_url_cleanup(parsed);
    }
    return host;
}

bool IsHttps(const std::string& url) {
    return curl_strnequal(url.c_str(), "https://", 8) != 0;
}

// What curl takes for an HTTP proxy: an IPv6 address in brackets, the scheme named.
std::string ProxyAddress(const std::string& host) {
    // No host stays empty, which Configure passes on as a direct connection; a host that names its
    // scheme is used as it stands. The port travels apart, in CURLOPT_PROXYPORT.
    if (host.empty() || host.find("://") != std::string::npos)
        return host;
    const bool ipv6 = host.find(':') != std::string::npos && host.front() != '[';
    return "http://" + (ipv6 ? "[" + host + "]" : host);
}

// Other 3xx replies, such as 304, are not followed: Fetch returns them as pages.
bool IsRedirect(long status) {
    return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}

// The handles of one fetch and what the callbacks collect.
class Transfer {
public:
    // When curl cannot start, the handles stay null and Configure reports it, since a constructor
    // has no result to return.
    Transfer() {
        NoCancel off;
        if (!InitialiseCurl())
            return;
        fEasy = curl_easy_init();
        fMulti = curl_multi_init();
    }
    // The order matters: the easy handle leaves the multi handle before either is freed, and the
    // header list goes last because the easy handle refers to it. A thread cancelled inside Run
    // gets here with the handle still added.
    ~Transfer() {
        NoCancel off;
        if (fMulti != nullptr && fEasy != nullptr)
            curl_multi_remove_handle(fMulti, fEasy);
        if (fEasy != nullptr)
            curl_easy_cleanup(fEasy);
        if (fMulti != nullptr)
            curl_multi_cleanup(fMulti);
        curl_slist_free_all(fHeaders);
    }
    // curl holds pointers to this object and to its error buffer, so it must stay at one address.
    Transfer(const Transfer&) = delete;
    Transfer& operator=(const Transfer&) = delete;

    bool Configure(const WebRequest& request);
    // One request and its reply, the thread cancellable between the waits.
    CURLcode Run(const std::string& url, bigtime_t deadline,
                 const std::function<void(size_t)>& progress);
    std::string Describe(CURLcode code, const std::string& url, bool throughProxy) const;

    CURL* Easy() const { return fEasy; }
    std::string body;
    std::string statusLine;

private:
    static size_t Write(char* data, size_t size, size_t count, void* self);
    static size_t Header(char* data, size_t size, size_t count, void* self);

    CURL* fEasy = nullptr;
    CURLM* fMulti = nullptr;
    curl_slist* fHeaders = nullptr;
    // Set by Write when it stops a reply at the limit. Run does not clear it, as Fetch ends at the
    // first failure.
    bool fTooLong = false;
    char fError[CURL_ERROR_SIZE] = {};
};

bool Transfer::Configure(const WebRequest& request) {
    if (fEasy == nullptr || fMulti == nullptr)
        return false;
    NoCancel off;
    fHeaders = curl_slist_append(fHeaders, "Connection: close");
    for (const std::string& line : request.headers)
        fHeaders = curl_slist_append(fHeaders, line.c_str());
    // curl keeps the pointer to this list and does not copy it, unlike the string options, which
    // may come from temporaries. The list therefore lives in a field.
    curl_easy_setopt(fEasy, CURLOPT_HTTPHEADER, fHeaders);
    curl_easy_setopt(fEasy, CURLOPT_USERAGENT, request.userAgent.c_str());
    // This sends the header and also makes curl decode the body, so Write receives plain bytes.
    curl_easy_setopt(fEasy, CURLOPT_ACCEPT_ENCODING, "gzip, deflate");
    curl_easy_setopt(fEasy, CURLOPT_PROTOCOLS_STR, "http,https");
    // HTTP/1.1, whose status line and "Connection: close" the lookup speaks of.
    curl_easy_setopt(fEasy, CURLOPT_HTTP_VERSION, long(CURL_HTTP_VERSION_1_1));
    // Without this curl may use signals for its timeouts, which does not suit a program with
    // several threads.
    curl_easy_setopt(fEasy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(fEasy, CURLOPT_CONNECTTIMEOUT_MS, long(kConnectTimeoutMs));
    curl_easy_setopt(fEasy, CURLOPT_SSLVERSION, long(CURL_SSLVERSION_TLSv1_2));
    if (const char* bundle = getenv("SSL_CERT_FILE"); bundle != nullptr && *bundle != '\0')
        curl_easy_setopt(fEasy, CURLOPT_CAINFO, bundle);
    // An empty proxy is a direct connection, whatever the environment says.
    curl_easy_setopt(fEasy, CURLOPT_PROXY, ProxyAddress(request.proxyHost).c_str());
    curl_easy_setopt(fEasy, CURLOPT_PROXYPORT, request.proxyPort);
    curl_easy_setopt(fEasy, CURLOPT_NOPROXY, "");
    curl_easy_setopt(fEasy, CURLOPT_WRITEFUNCTION, &Transfer::Write);
    curl_easy_setopt(fEasy, CURLOPT_WRITEDATA, this);
    curl_easy_setopt(fEasy, CURLOPT_HEADERFUNCTION, &Transfer::Header);
    curl_easy_setopt(fEasy, CURLOPT_HEADERDATA, this);
    curl_easy_setopt(fEasy, CURLOPT_ERRORBUFFER, fError);
    return true;
}

CURLcode Transfer::Run(const std::string& url, bigtime_t deadline,
                       const std::function<void(size_t)>& progress) {
    // Each request starts empty, so the body of a redirect never ends up in front of the page's
    // own.
    body.clear();
    statusLine.clear();
    const bigtime_t left = deadline - system_time();
    if (left <= 0)
        return CURLE_OPERATION_TIMEDOUT;
    {
        NoCancel off;
        curl_easy_setopt(fEasy, CURLOPT_URL, url.c_str());
        // Microseconds become milliseconds, rounded down, plus one: 400 left gives 0 + 1 = 1. A
        // plain 0 would tell curl to set no time limit.
        curl_easy_setopt(fEasy, CURLOPT_TIMEOUT_MS, long(left / 1000) + 1);
        if (curl_multi_add_handle(fMulti, fEasy) != CURLM_OK)
            return CURLE_OUT_OF_MEMORY;
    }
    // What a transfer that curl ended without a word of its own counts as.
    CURLcode result = CURLE_GOT_NOTHING;
    int running = 1;
    size_t reported = 0;
    while (running > 0) {
        {
            NoCancel off;
            if (curl_multi_perform(fMulti, &running) != CURLM_OK)
                break;
            // The wait ends early when the network has something, else after kWaitMs. It is
            // skipped once nothing runs, so a finished transfer is not held up.
            if (running > 0)
                curl_multi_poll(fMulti, nullptr, 0, kWaitMs, nullptr);
        }
        // The NoCancel above has ended here, so a pending cancellation takes effect now, with no
        // curl call under way. The progress callback also runs outside that scope.
        pthread_testcancel();
        if (body.size() != reported) {
            reported = body.size();
            progress(reported);
        }
    }
    NoCancel off;
    int queued = 0;
    // The result is copied out before the handle is removed, because removal invalidates the
    // message.
    while (CURLMsg* message = curl_multi_info_read(fMulti, &queued)) {
        if (message->msg == CURLMSG_DONE)
            result = message->data.result;
    }
    // The next Run adds the same handle again, which curl refuses while it is still attached. Its
    // reply details stay readable for Fetch.
    curl_multi_remove_handle(fMulti, fEasy);
    return result;
}

size_t Transfer::Write(char* data, size_t size, size_t count, void* self) {
    Transfer& transfer = *static_cast<Transfer*>(self);
    const size_t length = size * count;
    // The decoded body counts, so a small compressed reply cannot inflate past the limit.
    if (transfer.body.size() + length > size_t(kReplyLimit)) {
        transfer.fTooLong = true;
        // Taking fewer bytes than were offered makes curl end the transfer with a write error.
        return 0;
    }
    transfer.body.append(data, length);
    return length;
}

size_t Transfer::Header(char* data, size_t size, size_t count, void* self) {
    Transfer& transfer = *static_cast<Transfer*>(self);
    const std::string line(data, size * count);
    // Every reply (an interim one, a proxy's) starts with its status line; the last one counts.
    if (line.compare(0, 5, "HTTP/") == 0) {
        // The line starts with "HTTP/", so a last character that is no line break always exists.
        const size_t end = line.find_last_not_of("\r\n");
        transfer.statusLine = line.substr(0, end + 1);
    }
    return size * count;
}

std::string Transfer::Describe(CURLcode code, const std::string& url, bool throughProxy) const {
    // Tested first, since curl's own code for this case speaks only of a failed write.
    if (fTooLong)
        return kTextMalformed;
    const std::string host = HostOf(url);
    switch (code) {
    case CURLE_COULDNT_RESOLVE_HOST:
        return "Error finding server";
    case CURLE_COULDNT_RESOLVE_PROXY:
        return "Error finding proxy server";
    case CURLE_COULDNT_CONNECT:
        return throughProxy ? "Error connecting to proxy server" : "Error connecting to source";
    case CURLE_OPERATION_TIMEDOUT: {
        curl_off_t connected = 0;
        curl_easy_getinfo(fEasy, CURLINFO_CONNECT_TIME_T, &connected);
        // A connect time of zero means that the limit ran out before a connection stood, so the
        // text is that of a failed connection.
        if (connected == 0)
            return Describe(CURLE_COULDNT_CONNECT, url, throughProxy);
        return "Timed out waiting for " + host;
    }
    case CURLE_PEER_FAILED_VERIFICATION: {
        long verify = 0;
        curl_easy_getinfo(fEasy, CURLINFO_SSL_VERIFYRESULT, &verify);
        // The chain is trusted but the names in the certificate are others: curl checks them
        // itself and then records X509_V_ERR_UNSPECIFIED (1); OpenSSL's own checks give
        // X509_V_ERR_HOSTNAME_MISMATCH (62) and X509_V_ERR_IP_ADDRESS_MISMATCH (64).
        if (verify == 1 || verify == 62 || verify == 64)
            return "Certificate is not for " + host;
        return "Certificate not trusted for " + host;
    }
    case CURLE_SSL_CONNECT_ERROR:
        return "Secure connection to " + host + " failed";
    case CURLE_BAD_CONTENT_ENCODING:
        return "Could not decode the reply from " + host;
    case CURLE_RECV_ERROR:
    case CURLE_GOT_NOTHING:
    case CURLE_PARTIAL_FILE:
        return "Error recieving data";
    default:
        return std::string("Error fetching from ") + host + ": " +
               (fError[0] != '\0' ? fError : curl_easy_strerror(code));
    }
}

} // namespace

bool WebFetch::Fetch(const WebRequest& request, WebPage& page, std::string& error,
                     const std::function<void(size_t received)>& progress) {
    Transfer transfer;
    if (!transfer.Configure(request)) {
        error = "Error starting the web client";
        return false;
    }
    // Set once, before the loop, so a chain of redirects cannot extend the time. Milliseconds
    // times 1000 gives the microseconds of system_time.
    const bigtime_t deadline = system_time() + bigtime_t(kLookupTimeoutMs) * 1000;
    std::string url = request.url;
    for (long redirects = 0;; redirects++) {
        const CURLcode code = transfer.Run(url, deadline, progress);
        if (code != CURLE_OK) {
            error = transfer.Describe(code, url, !request.proxyHost.empty());
            return false;
        }
        NoCancel off;
        long status = 0;
        curl_easy_getinfo(transfer.Easy(), CURLINFO_RESPONSE_CODE, &status);
        char* location = nullptr;
        // curl gives the target as an absolute URL, even when the server sent a relative one. The
        // string belongs to the handle, so it is copied into url before the next Run.
        curl_easy_getinfo(transfer.Easy(), CURLINFO_REDIRECT_URL, &location);
        if (IsRedirect(status) && location != nullptr) {
            // The count starts at 0, so ten redirects are followed and the eleventh ends the
            // fetch.
            if (redirects == kMaxRedirects) {
                error = "Too many redirects from " + HostOf(url);
                return false;
            }
            if (IsHttps(url) && !IsHttps(location)) {
                error = "Refused a redirect from https to http by " + HostOf(url);
                return false;
            }
            url = location;
            continue;
        }
        page.status = status;
        page.host = HostOf(url);
        // The status line without its protocol: "404 Not Found".
        const size_t blank = transfer.statusLine.find(' ');
        // In "HTTP/1.1 404 Not Found" the first blank is at 8, so the text starts at 9. A line
        // without a blank gives the number alone.
        page.statusText = blank == std::string::npos ? std::to_string(status)
                                                     : transfer.statusLine.substr(blank + 1);
        char* contentType = nullptr;
        curl_easy_getinfo(transfer.Easy(), CURLINFO_CONTENT_TYPE, &contentType);
        // The pointer is null when the reply named no type.
        page.contentType = contentType != nullptr ? contentType : "";
        page.body = std::move(transfer.body);
        return true;
    }
}
