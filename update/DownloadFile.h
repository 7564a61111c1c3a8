// DownloadFile: fetches one http URL into a file with a minimal HTTP/1.1 GET of its own,
// following 301 and 302 redirects, optionally showing a progress window. It runs in the
// calling thread and reports only through its result.
#pragma once

#include "SupportDefs.h"

enum : int32 {
    kDownloadOk = 0,
    // The host did not resolve, or the URL does not fit or has an unusable host.
    kDownloadBadHost = 2,
    kDownloadNoEndpoint = 3,
    kDownloadConnectFailed = 4,
    // The reply's first line is not a status line.
    kDownloadBadStatusLine = 5,
    // Not 200 and not a redirect naming a location, or one redirect too many.
    kDownloadBadStatus = 6,
    kDownloadOpenFailed = 7,
    // The progress window is gone: the user closed it.
    kDownloadProgressGone = 8,
    kDownloadShortWrite = 9,
    // The header did not arrive: the connection ended, a receive failed or timed out before
    // the empty line, or 100,000 bytes came without one.
    kDownloadNoHeader = 10,
    // The body did not arrive whole: the connection ended or fell silent before the announced
    // length or the last chunk, the chunked framing was broken, or the whole limit passed.
    kDownloadIncompleteBody = 11,
    // The body is larger than the caller accepts.
    kDownloadTooLarge = 12,
};

// How long a receive may wait.
inline constexpr bigtime_t kDownloadTimeout = 10000000;
// How long a connect may wait.
inline constexpr bigtime_t kConnectTimeout = 15000000;
// How long a whole download without a progress window may take.
inline constexpr bigtime_t kDownloadWholeLimit = 60000000;
// Redirects followed one after another; the next one gives kDownloadBadStatus.
inline constexpr int32 kMaxRedirects = 10;

struct DownloadLimits {
    bigtime_t receiveTimeout = kDownloadTimeout;
    bigtime_t connectTimeout = kConnectTimeout;
    // For the whole download, redirects included, when it has no progress window; one that
    // has a window ends when the user closes it.
    bigtime_t wholeLimit = kDownloadWholeLimit;
    // The largest body taken; a larger one gives kDownloadTooLarge. Negative: no limit.
    int64 maxBodySize = -1;
};

// Writes the body of url's reply to a new file at path (see PrivateFile), mode 0600, with the
// reply's content type as the file's type attribute. A body ends after its Content-Length,
// at its last chunk, or else when the connection ends or a receive times out. The file may
// remain, whole or partial, after a failure.
int32 DownloadFile(const char* url, const char* path, bool showProgress,
                   const DownloadLimits& limits = DownloadLimits());
