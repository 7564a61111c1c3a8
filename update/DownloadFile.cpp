#include "update/DownloadFile.h"

#include <strings.h>

#include <algorithm>
#include <cinttypes>
#include <cstdio>
#include <cstring>

#include "Message.h"
#include "NetEndpoint.h"
#include "app/Constants.h"
#include "fs_attr.h"
#include "update/ChunkedDecoder.h"
#include "update/CutFirstLine.h"
#include "update/PrivateFile.h"
#include "update/ProgressWindow.h"
#include "update/UrlParts.h"

namespace {

constexpr int32 kMaxHeaderBytes = 100000;
constexpr int32 kBodyBufferSize = 10000;
constexpr int32 kDefaultChunk = 4000;
constexpr int32 kSmallestChunk = 1000;
// Not a result: the reply redirects to the location it names.
constexpr int32 kRedirected = -1;

bool StartsWith(const BString& line, const char* prefix) {
    return strncasecmp(line.String(), prefix, strlen(prefix)) == 0;
}

void CloseProgress(ProgressWindow* window) {
    if (window != nullptr && window->Lock())
        window->Quit();
}

BString RequestText(const UrlParts& parts) {
    BString request("GET /");
    request << parts.path << " HTTP/1.1\r\n"
            << "Host: " << parts.host << "\r\n"
            << "User-Agent: Swapling/BeOS\r\n"
            << "\r\n";
    return request;
}

// Reads the header one byte per receive, so that no byte of the body is taken with it; each
// CR LF becomes "\n" as it arrives. True once the empty line has come.
bool ReceiveHeader(BNetEndpoint& endpoint, BString* header) {
    for (int32 i = 0; i < kMaxHeaderBytes; i++) {
        char byte;
        if (endpoint.Receive(&byte, 1) <= 0)
            return false;
        const int32 length = header->Length();
        if (byte == '\n' && length > 0 && header->ByteAt(length - 1) == '\r')
            header->Truncate(length - 1);
        header->Append(byte, 1);
        if (header->Length() > 2 && header->FindFirst("\n\n", header->Length() - 2) >= 0)
            return true;
    }
    return false;
}

bool ReadStatus(const BString& line, int32* status) {
    int value = 0;
    if (sscanf(line.String(), "HTTP/%*s %d %*s", &value) != 1)
        return false;
    *status = value;
    return true;
}

// The location a redirect names, from the header lines before the empty one.
bool FindLocation(BString& header, BString* location) {
    for (BString line = CutFirstLine(header); !line.IsEmpty(); line = CutFirstLine(header)) {
        if (!StartsWith(line, "Location:"))
            continue;
        line.Remove(0, 9);
        if (line.ByteAt(0) == ' ')
            line.Remove(0, 1);
        *location = line;
        return true;
    }
    return false;
}

// How the body of a 200 reply is framed, from its header lines.
struct BodyFraming {
    // -1 while unknown.
    int64 length = -1;
    bool chunked = false;
};

// Takes the remaining header lines; the content type becomes the file's type attribute.
BodyFraming ReadHeaderLines(BString& header, int fd) {
    BodyFraming framing;
    for (BString line = CutFirstLine(header); !line.IsEmpty(); line = CutFirstLine(header)) {
        if (StartsWith(line, "Content-Length:")) {
            int64 length;
            framing.length = sscanf(line.String(), "%*s %" SCNd64, &length) == 1 ? length : -1;
        } else if (StartsWith(line, "Content-Type:")) {
            char type[101];
            if (sscanf(line.String(), "%*s %100s", type) == 1)
                fs_write_attr(fd, "BEOS:TYPE", MIME_TYPE_CODE, 0, type, strlen(type) + 1);
        } else if (StartsWith(line, "Transfer-Encoding:")) {
            framing.chunked = line.IFindFirst("chunked") >= 0;
        }
    }
    // A chunked body carries its own end; a length beside it means nothing.
    if (framing.chunked)
        framing.length = -1;
    return framing;
}

// Receives the body into file, reporting each piece to the window when there is one.
int32 ReceiveBody(BNetEndpoint& endpoint, PrivateFile& file, const BodyFraming& framing,
                  ProgressWindow* window) {
    int32 chunk = kDefaultChunk;
    if (framing.length > 0 && window != nullptr) {
        window->ShowExpectedSize(framing.length);
        chunk = static_cast<int32>(
            std::clamp<int64>(framing.length / 200, kSmallestChunk, kBodyBufferSize));
    }
    ChunkedDecoder decoder;
    int64 remaining = framing.length;
    char buffer[kBodyBufferSize];
    for (;;) {
        if (remaining == 0 || decoder.Done())
            return kDownloadOk;
        const int32 wanted =
            remaining > 0 ? static_cast<int32>(std::min<int64>(chunk, remaining)) : chunk;
        int32 count = endpoint.Receive(buffer, static_cast<size_t>(wanted));
        if (count <= 0)
            return remaining < 0 && !framing.chunked ? kDownloadOk : kDownloadIncompleteBody;
        if (framing.chunked && (count = decoder.Decode(buffer, count)) < 0)
            return kDownloadIncompleteBody;
        if (remaining > 0)
            remaining -= count;
        if (window != nullptr) {
            BMessage progress(PROGRESS);
            progress.AddInt32("amount", count);
            if (window->IsClosed() || window->PostMessage(&progress) != B_OK)
                return kDownloadProgressGone;
        }
        if (file.Write(buffer, static_cast<size_t>(count)) != count)
            return kDownloadShortWrite;
    }
}

// One request and its reply. A redirect gives kRedirected with its location.
int32 Exchange(BNetEndpoint& endpoint, const BNetAddress& address, const UrlParts& parts,
               const char* path, ProgressWindow* window, bigtime_t timeout, BString* location) {
    if (endpoint.Connect(address) != B_OK)
        return kDownloadConnectFailed;
    endpoint.SetTimeout(timeout);
    const BString request = RequestText(parts);
    endpoint.Send(request.String(), static_cast<size_t>(request.Length()));

    BString header;
    if (!ReceiveHeader(endpoint, &header))
        return kDownloadNoHeader;
    int32 status = 0;
    if (!ReadStatus(CutFirstLine(header), &status))
        return kDownloadBadStatusLine;
    if ((status == 301 || status == 302) && FindLocation(header, location))
        return kRedirected;
    if (status != 200)
        return kDownloadBadStatus;

    PrivateFile file;
    if (file.Create(path) != B_OK)
        return kDownloadOpenFailed;
    return ReceiveBody(endpoint, file, ReadHeaderLines(header, file.FD()), window);
}

int32 DownloadOnce(const char* url, const char* path, bool showProgress, bigtime_t timeout,
                   BString* location) {
    UrlParts parts;
    if (!SplitUrl(url, &parts))
        return kDownloadBadHost;
    BNetAddress address(parts.host.String(), parts.port);
    if (address.InitCheck() != B_OK)
        return kDownloadBadHost;
    BNetEndpoint endpoint(SOCK_STREAM);
    if (endpoint.InitCheck() != B_OK)
        return kDownloadNoEndpoint;
    ProgressWindow* window = nullptr;
    if (showProgress) {
        window = new ProgressWindow();
        window->Show();
    }
    const int32 result = Exchange(endpoint, address, parts, path, window, timeout, location);
    CloseProgress(window);
    return result;
}

} // namespace

int32 DownloadFile(const char* url, const char* path, bool showProgress, bigtime_t receiveTimeout) {
    BString current(url);
    for (int32 redirects = 0;; redirects++) {
        BString location;
        const int32 result =
            DownloadOnce(current.String(), path, showProgress, receiveTimeout, &location);
        if (result != kRedirected)
            return result;
        if (redirects == kMaxRedirects)
            return kDownloadBadStatus;
        current = location;
    }
}
