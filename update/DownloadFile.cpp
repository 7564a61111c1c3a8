#include "update/DownloadFile.h"

#include <algorithm>
#include <memory>

#include "Message.h"
#include "NetEndpoint.h"
#include "OS.h"
#include "app/Constants.h"
#include "fs_attr.h"
#include "update/ChunkedDecoder.h"
#include "update/CutFirstLine.h"
#include "update/PrivateFile.h"
#include "update/ProgressReport.h"
#include "update/ProgressWindow.h"
#include "update/ReplyHeader.h"
#include "update/UrlParts.h"

namespace {

constexpr int32 kMaxHeaderBytes = 100000;
// A receive takes what the socket holds, up to this much: small receives cost more than
// the bytes they bring.
constexpr int32 kBodyBufferSize = 256 * 1024;
// Not a result: the reply redirects to the location it names.
constexpr int32 kRedirected = -1;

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

// What one download works with, across its redirects.
struct Transfer {
    const DownloadLimits& limits;
    // When the download must have ended (system time); negative: no deadline.
    bigtime_t deadline = -1;
    // The progress window of the request under way, if any.
    ProgressWindow* window = nullptr;

    bool PastDeadline() const { return deadline >= 0 && system_time() >= deadline; }
    // A wait of at most wait that does not run past the deadline.
    bigtime_t Bound(bigtime_t wait) const {
        if (deadline < 0)
            return wait;
        const bigtime_t left = std::max<bigtime_t>(deadline - system_time(), 0);
        return wait < 0 ? left : std::min(wait, left);
    }
    bool Cancelled() const { return window != nullptr && window->IsClosed(); }
};

// A receive that waits at most the receive timeout, and never past the deadline.
int32 Receive(BNetEndpoint& endpoint, const Transfer& transfer, void* buffer, size_t size) {
    if (transfer.PastDeadline())
        return B_TIMED_OUT;
    endpoint.SetTimeout(transfer.Bound(transfer.limits.receiveTimeout));
    return endpoint.Receive(buffer, size);
}

// Reads the header one byte per receive, so that no byte of the body is taken with it; each
// CR LF becomes "\n" as it arrives. kDownloadOk once the empty line has come.
int32 ReceiveHeader(BNetEndpoint& endpoint, const Transfer& transfer, BString* header) {
    for (int32 i = 0; i < kMaxHeaderBytes; i++) {
        char byte;
        if (Receive(endpoint, transfer, &byte, 1) <= 0)
            return kDownloadNoHeader;
        // A header that comes slowly ends when the user closes the window.
        if (transfer.Cancelled())
            return kDownloadProgressGone;
        const int32 length = header->Length();
        if (byte == '\n' && length > 0 && header->ByteAt(length - 1) == '\r')
            header->Truncate(length - 1);
        header->Append(byte, 1);
        if (header->Length() > 2 && header->FindFirst("\n\n", header->Length() - 2) >= 0)
            return kDownloadOk;
    }
    return kDownloadNoHeader;
}

// Receives the body into file, reporting its progress to the window when there is one.
int32 ReceiveBody(BNetEndpoint& endpoint, PrivateFile& file, const BodyFraming& framing,
                  const Transfer& transfer) {
    const int64 maxSize = transfer.limits.maxBodySize;
    if (maxSize >= 0 && framing.length > maxSize)
        return kDownloadTooLarge;
    if (framing.length > 0 && transfer.window != nullptr)
        transfer.window->ShowExpectedSize(framing.length);
    ProgressReport progress(transfer.window, framing.length);
    ChunkedDecoder decoder;
    int64 remaining = framing.length;
    int64 received = 0;
    const std::unique_ptr<char[]> buffer(new char[kBodyBufferSize]);
    for (;;) {
        if (remaining == 0 || decoder.Done())
            return kDownloadOk;
        const int32 wanted = static_cast<int32>(
            remaining > 0 ? std::min<int64>(kBodyBufferSize, remaining) : kBodyBufferSize);
        int32 count = Receive(endpoint, transfer, buffer.get(), static_cast<size_t>(wanted));
        if (count <= 0) {
            // Silence or a close ends a body of unknown length; the deadline cuts it short.
            const bool ended = remaining < 0 && !framing.chunked && !transfer.PastDeadline();
            return ended ? kDownloadOk : kDownloadIncompleteBody;
        }
        if (framing.chunked && (count = decoder.Decode(buffer.get(), count)) < 0)
            return kDownloadIncompleteBody;
        received += count;
        if (maxSize >= 0 && received > maxSize)
            return kDownloadTooLarge;
        if (remaining > 0)
            remaining -= count;
        if (!progress.Add(count, remaining == 0 || decoder.Done()))
            return kDownloadProgressGone;
        if (file.Write(buffer.get(), static_cast<size_t>(count)) != count)
            return kDownloadShortWrite;
    }
}

// One request and its reply. A redirect gives kRedirected with its location.
int32 Exchange(BNetEndpoint& endpoint, const BNetAddress& address, const UrlParts& parts,
               const char* path, const Transfer& transfer, BString* location) {
    endpoint.SetTimeout(transfer.Bound(transfer.limits.connectTimeout));
    if (endpoint.Connect(address) != B_OK)
        return kDownloadConnectFailed;
    endpoint.SetTimeout(transfer.Bound(transfer.limits.receiveTimeout));
    const BString request = RequestText(parts);
    endpoint.Send(request.String(), static_cast<size_t>(request.Length()));

    BString header;
    const int32 received = ReceiveHeader(endpoint, transfer, &header);
    if (received != kDownloadOk)
        return received;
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
    const BodyFraming framing = ReadHeaderLines(header);
    // The content type becomes the file's type attribute.
    if (!framing.contentType.IsEmpty()) {
        fs_write_attr(file.FD(), "BEOS:TYPE", MIME_TYPE_CODE, 0, framing.contentType.String(),
                      size_t(framing.contentType.Length()) + 1);
    }
    return ReceiveBody(endpoint, file, framing, transfer);
}

int32 DownloadOnce(const char* url, const char* path, bool showProgress, Transfer& transfer,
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
    transfer.window = nullptr;
    if (showProgress) {
        transfer.window = new ProgressWindow();
        transfer.window->Show();
    }
    const int32 result = Exchange(endpoint, address, parts, path, transfer, location);
    CloseProgress(transfer.window);
    transfer.window = nullptr;
    return result;
}

} // namespace

int32 DownloadFile(const char* url, const char* path, bool showProgress,
                   const DownloadLimits& limits) {
    Transfer transfer{limits};
    // With a window, the user decides how long is too long.
    if (!showProgress && limits.wholeLimit >= 0)
        transfer.deadline = system_time() + limits.wholeLimit;
    BString current(url);
    for (int32 redirects = 0;; redirects++) {
        BString location;
        const int32 result =
            DownloadOnce(current.String(), path, showProgress, transfer, &location);
        if (result != kRedirected)
            return result;
        if (redirects == kMaxRedirects)
            return kDownloadBadStatus;
        current = location;
    }
}
