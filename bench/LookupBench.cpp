// The lookup engine at scale. The text pipeline (splitting, link conversion, HTML stripping)
// on generated pages of 100 KB (500 items, 5,000 tags) and 1 MB (5,000 items, 50,000 tags):
// the time must grow with the page, not with its square; and one DICT reply of 7.9 MB split
// into its definition. And one whole exchange with a local dictd, beside the bare exchange
// over a socket (the floor) and Debian's dict client asking the same server for the same words.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <fcntl.h>
#include <string>
#include <unistd.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>

#if __has_include("MemoryHost.h")

#include "ChildProcess.h"
#include "DictServer.h"
#include "MemoryHost.h"
#include "TestHome.h"
#include "TestSources.h"
#include "lookup/HtmlStripper.h"
#include "lookup/LinkConverter.h"
#include "lookup/SourceLookup.h"

namespace {

// Sends the diagnostic lines to /dev/null while it lives; printing them stays part of the
// measured work, as it is part of every lookup.
class QuietStdout {
public:
    QuietStdout() : fSaved(dup(STDOUT_FILENO)) {
        std::fflush(stdout);
        const int null = open("/dev/null", O_WRONLY);
        dup2(null, STDOUT_FILENO);
        close(null);
    }
    ~QuietStdout() {
        std::fflush(stdout);
        dup2(fSaved, STDOUT_FILENO);
        close(fSaved);
    }

private:
    int fSaved;
};

// A page of definitions: each item about 200 bytes with ten tags, two of them a link.
BString Page(int items) {
    std::string page = "HTTP/1.0 200 OK\r\nContent-Type: text/html\r\n\r\n"
                       "<html><head><title>Definitions</title></head><body><ol>\n";
    for (int i = 0; i < items; i++) {
        page += "<li><b>word " + std::to_string(i) +
                "</b> a definition with a link to <a href=\"/define?q=w" + std::to_string(i) +
                "\">another</a> word &amp; <i>some</i> <span class=\"c\">more"
                "</span> text&nbsp;to read, and still a little more text here</li>\n";
    }
    page += "</ol></body></html>\n";
    return BString(page.c_str());
}

void BM_Pipeline(benchmark::State& state) {
    const BString page = Page(int(state.range(0)));
    QuietStdout quiet;
    for (auto _ : state) {
        MemoryHost host;
        SetWebSource(host, 0, "");
        const int32 items = SourceLookup::CountOccurrences(page, "<li>");
        host.lastDefinition = items - 1;
        host.definitions.assign(size_t(items), BString());
        host.SplitDefinitions(page);
        benchmark::DoNotOptimize(host.definitions.data());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * page.Length());
}
BENCHMARK(BM_Pipeline)->Arg(500)->Arg(5000)->Unit(benchmark::kMillisecond);

// The two passes on the whole page at once: one long text instead of many short ones.
void BM_ConvertLinks(benchmark::State& state) {
    const BString page = Page(int(state.range(0)));
    const LinkConverter converter("<a href=\"$wild\">", "</a>");
    for (auto _ : state) {
        BString text = page;
        converter.Convert(text);
        benchmark::DoNotOptimize(text.String());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * page.Length());
}
BENCHMARK(BM_ConvertLinks)->Arg(500)->Arg(5000)->Unit(benchmark::kMillisecond);

void BM_StripHtml(benchmark::State& state) {
    const BString page = Page(int(state.range(0)));
    for (auto _ : state) {
        BString text = page;
        HtmlStripper::Strip(text);
        benchmark::DoNotOptimize(text.String());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * page.Length());
}
BENCHMARK(BM_StripHtml)->Arg(500)->Arg(5000)->Unit(benchmark::kMillisecond);

// One DICT entry of 7.9 MB as dictd sends it, lines of ten words ending "\r\n", split into its
// definition: the work between a large reply's last byte and its showing.
void BM_SplitLargeDictReply(benchmark::State& state) {
    const char* const words[] = {"quillword", "river", "language", "the", "brown", "fox"};
    std::string reply =
        "150 1 definitions retrieved\r\n151 \"quillword\" big \"One large entry\"\r\n";
    for (size_t i = 0; reply.size() < 7900000; i++)
        reply += std::string(words[(i * 7 + i / 10) % 6]) + (i % 10 == 9 ? "\r\n" : " ");
    reply += "\r\n.\r\n250 ok\r\n";
    const BString text(reply.c_str());
    QuietStdout quiet;
    for (auto _ : state) {
        MemoryHost host;
        SetDictSource(host, 2628, "big");
        host.definitions.assign(1, BString());
        // Resident, as the lookup makes the room it receives into.
        BString copy = text;
        const auto start = std::chrono::steady_clock::now();
        host.SplitDefinitions(std::move(copy));
        state.SetIterationTime(
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        state.counters["bytes"] = double(host.definitions[0].Length());
    }
}
BENCHMARK(BM_SplitLargeDictReply)->UseManualTime()->Unit(benchmark::kMillisecond);

const char* const kWords[] = {"house", "home", "foot race"};

void DictExchange(benchmark::State& state, int port) {
    QuietStdout quiet;
    size_t next = 0;
    for (auto _ : state) {
        MemoryHost host;
        SetDictSource(host, port, "words");
        host.word = kWords[next++ % 3];
        if (SourceLookup(host).Run() != 0 || host.searchState != 2) {
            state.SkipWithError("the lookup failed");
            break;
        }
    }
}

// The exchange itself and nothing else: connect, send the request, read until the server
// hangs up. The floor under any client.
void RawExchange(benchmark::State& state, int port) {
    const std::string request = std::string("DEFINE words \"") + kWords[0] + "\"\r\nQUIT\r\n";
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(uint16_t(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    char buffer[4096];
    for (auto _ : state) {
        const int fd = socket(AF_INET, SOCK_STREAM, 0);
        if (connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0 ||
            send(fd, request.data(), request.size(), MSG_NOSIGNAL) != ssize_t(request.size())) {
            close(fd);
            state.SkipWithError("the raw exchange failed");
            break;
        }
        while (recv(fd, buffer, sizeof(buffer), 0) > 0) {
        }
        close(fd);
    }
}

void DictClient(benchmark::State& state, int port) {
    size_t next = 0;
    for (auto _ : state) {
        if (!ChildProcess::RunToEnd({"/usr/bin/dict", "-h", "127.0.0.1", "-p", std::to_string(port),
                                     "-d", "words", kWords[next++ % 3]},
                                    "/dev/null", "/dev/null", 10000)) {
            state.SkipWithError("dict failed (install the Debian package dict)");
            break;
        }
    }
}

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    TestHome home;
    DictServer dict;
    const std::string error =
        dict.Start(home.MakeFolder("dictd"), "words", LOOKUP_FIXTURE_DIR "/dict_words.txt");
    if (!error.empty()) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    const int port = dict.Port();
    benchmark::RegisterBenchmark("BM_DictExchange/verbarium", DictExchange, port)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("BM_DictExchange/raw", RawExchange, port)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("BM_DictExchange/dict_client", DictClient, port)
        ->Unit(benchmark::kMillisecond);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

#else

// The benchmark uses the test servers and the in-memory lookup host of tests/peers.
int main() {
    std::fprintf(stderr, "bench_LookupBench needs the test library: configure with "
                         "-DVERBARIUM_TESTS=ON\n");
    return 1;
}

#endif
