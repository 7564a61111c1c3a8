// The lookup at a web source: the request made from the source's fields, and the page's
// reply turned into the text the rest of the lookup splits.
#include <cstdio>
#include <string>
#include <strings.h>
#include <utility>
#include <vector>

#include "app/Constants.h"
#include "lookup/LookupHost.h"
#include "lookup/LookupTexts.h"
#include "lookup/SourceLookup.h"
#include "lookup/WebCharset.h"
#include "lookup/WebFetch.h"

namespace {

// The word as a URL's query or path wants it (RFC 3986): unreserved bytes as they are, every
// other byte of its UTF-8 as %XX, so a blank is %20.
std::string PercentEncode(std::string_view word) {
    static const char kHex[] = "0123456789ABCDEF";
    std::string encoded;
    for (const char c : word) {
        const unsigned char byte = static_cast<unsigned char>(c);
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
            c == '-' || c == '.' || c == '_' || c == '~') {
            encoded += c;
        } else {
            encoded += '%';
            encoded += kHex[byte >> 4];
            encoded += kHex[byte & 0xF];
        }
    }
    return encoded;
}

bool IsWebAddress(const BString& location) {
    return strncasecmp(location.String(), "http://", 7) == 0 ||
           strncasecmp(location.String(), "https://", 8) == 0;
}

// The OPEN field's header lines; "NULL" or an empty field has none.
std::vector<std::string> HeaderLines(const BString& open) {
    std::vector<std::string> lines;
    if (open.ICompare("NULL") == 0)
        return lines;
    const std::string_view text = open.View();
    size_t from = 0;
    while (from < text.size()) {
        size_t end = text.find('\n', from);
        if (end == std::string_view::npos)
            end = text.size();
        std::string line(text.substr(from, end - from));
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (!line.empty())
            lines.push_back(std::move(line));
        from = end + 1;
    }
    return lines;
}

} // namespace

int32 SourceLookup::RunWeb() {
    Prepare();
    BString url(Field(SourceField::LOCATION));
    if (!IsWebAddress(url)) {
        fHost.SetError("Source address is not an http or https URL");
        return -1;
    }
    url.IReplaceAll("$word", PercentEncode(fWord.View()).c_str());

    WebRequest request;
    request.url = url.String();
    request.userAgent = std::string("Verbarium/") + APP_VERSION;
    request.headers = HeaderLines(Field(SourceField::OPEN));
    // Only an HTTP field of exactly "yes" goes through the proxy.
    if (fHost.GetProxy() && Field(SourceField::HTTP) == "yes") {
        request.proxyHost = fHost.GetProxyAddr().String();
        request.proxyPort = fHost.GetProxyPort();
        std::printf("WebSearch:\tGET %s through %s:%ld\n", request.url.c_str(),
                    request.proxyHost.c_str(), request.proxyPort);
    } else {
        std::printf("WebSearch:\tGET %s\n", request.url.c_str());
    }
    fHost.SetStatus(kTextRequestSent, true, true);

    BString progress(kTextReceiving);
    WebPage page;
    std::string error;
    const bool fetched = WebFetch::Fetch(request, page, error, [&](size_t) {
        progress << " .";
        fHost.SetStatus(progress.String(), true, true);
    });
    if (!fetched) {
        fHost.SetError(error.c_str());
        return -1;
    }
    std::printf("WebSearch:\t%s answered %s, %zu bytes of %s\n", page.host.c_str(),
                page.statusText.c_str(), page.body.size(), page.contentType.c_str());
    if (page.status == 404 || page.status == 410) {
        fHost.SetError(kTextNoMatches);
        fHost.SetWindowTitle(TITLE_NO_RESULTS);
        return -1;
    }
    if (page.status < 200 || page.status > 299) {
        fHost.SetError((page.host + " answered " + page.statusText).c_str());
        return -1;
    }

    const std::string text = WebCharset::ToUtf8(page.body, page.contentType);
    BString reply(text.c_str(), int32(text.size()));
    if (!Evaluate(kServerClosed, reply))
        return -1;
    CountItems(reply);
    return HandOver(std::move(reply), BString());
}
