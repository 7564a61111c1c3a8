// A web lookup over HTTPS (a new TLS connection each time, a gzip-compressed page of 2,000
// definitions, split, links converted, stripped) against a local nginx, beside curl -s of
// the same URL in the same run. Reported: both times per lookup and "vs_curl", the lookup's
// time as a multiple of curl's (aim: 1.2 or less).
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "ChildProcess.h"
#include "MemoryHost.h"
#include "Ports.h"
#include "TestHome.h"
#include "TestSources.h"
#include "TlsSite.h"
#include "lookup/SourceLookup.h"

namespace {

constexpr int kDefinitions = 2000;
const char kCurl[] = "/usr/bin/curl";

using Clock = std::chrono::steady_clock;

double Seconds(Clock::duration elapsed) {
    return std::chrono::duration<double>(elapsed).count();
}

std::string Page() {
    std::string page = "<html><body><ol>\n";
    for (int i = 0; i < kDefinitions; i++)
        page += "<li>word " + std::to_string(i) +
                ": caf&eacute; &mdash; a definition of some length, as a dictionary writes it, "
                "see <a href=\"/words/other.html\">other</a> &amp; more.</li>\n";
    return page + "</ol></body></html>\n";
}

// The lookup prints the whole page, as the remote lookup does; not to the benchmark's output.
int32 QuietLookup(MemoryHost& host) {
    std::fflush(stdout);
    const int saved = dup(STDOUT_FILENO);
    const int null = open("/dev/null", O_WRONLY | O_CLOEXEC);
    dup2(null, STDOUT_FILENO);
    const int32 result = SourceLookup(host).RunWeb();
    std::fflush(stdout);
    dup2(saved, STDOUT_FILENO);
    close(saved);
    close(null);
    return result;
}

void WebLookupBesideCurl(benchmark::State& state) {
    const std::string missing = MissingTool(kCurl, "curl");
    if (!missing.empty()) {
        state.SkipWithError(missing.c_str());
        return;
    }
    TestHome home;
    TlsSite site;
    const std::string folder = home.MakeFolder("site");
    std::string error = site.Start(folder);
    if (error.empty() && (home.MakeFolder("site/www/words").empty() ||
                          !WriteFileText(folder + "/www/words/word.html", Page())))
        error = "cannot write the page";
    if (!error.empty()) {
        state.SkipWithError(error.c_str());
        return;
    }
    setenv("SSL_CERT_FILE", site.CaBundle().c_str(), 1);
    const std::string url =
        "https://localhost:" + std::to_string(site.SecurePort()) + "/words/word.html";
    MemoryHost host;
    SetWebSource(host, 0, "NULL");
    host.fields[SourceField::TYPE] = "web";
    host.fields[SourceField::LOCATION] = url.c_str();
    host.word = "word";

    double oursSeconds = 0;
    double curlSeconds = 0;
    for (auto _ : state) {
        Clock::time_point start = Clock::now();
        const int32 result = QuietLookup(host);
        const double elapsed = Seconds(Clock::now() - start);
        state.SetIterationTime(elapsed);
        oursSeconds += elapsed;

        start = Clock::now();
        const bool fetched =
            ChildProcess::RunToEnd({kCurl, "-s", "--compressed", "--cacert", site.CaBundle(), "-o",
                                    home.Path() + "/curl.html", url},
                                   home.Path() + "/curl.log", "/dev/null", 60000);
        curlSeconds += Seconds(Clock::now() - start);
        if (result != 0 || host.lastDefinition != kDefinitions - 1 || !fetched) {
            state.SkipWithError("a lookup failed");
            return;
        }
    }
    const double iterations = double(state.iterations());
    state.counters["ms_per_lookup"] = oursSeconds * 1000 / iterations;
    state.counters["curl_ms"] = curlSeconds * 1000 / iterations;
    state.counters["vs_curl"] = oursSeconds / curlSeconds;
}
BENCHMARK(WebLookupBesideCurl)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(20);

} // namespace

BENCHMARK_MAIN();
