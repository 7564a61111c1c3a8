// BString's replace-all on 1 MB texts, with a hit every few bytes and with a handful of hits:
// both must stay linear, since the result is built in one pass.
//
// BM_IFindFirst: the case-insensitive searches a large reply goes through (the markers of a
// DICT source and the searched word between blanks) over the 8 MB the reply limit allows, each
// to the end of the text; the word has a hit every few hundred bytes, which restarts it.
// BM_RemoveCarriageReturns: the carriage returns taken out of such a text.
#include <benchmark/benchmark.h>

#include <string>

#include "String.h"

namespace {

constexpr size_t kTextSize = 1 << 20;

// Many hits: "<br>" every 16 bytes. Few hits: ten of them in the whole text.
BString Text(bool manyHits) {
    std::string text;
    text.reserve(kTextSize);
    const std::string filler = manyHits ? "definition: " : "definition text ";
    size_t next = 0;
    while (text.size() < kTextSize) {
        if (manyHits || text.size() >= next) {
            text += "<BR>";
            next += kTextSize / 10;
        }
        text += filler;
    }
    return BString(text.c_str());
}

void BM_ReplaceAll(benchmark::State& state) {
    const BString text = Text(state.range(0) != 0);
    for (auto _ : state) {
        BString copy = text;
        copy.ReplaceAll("<BR>", "\n");
        benchmark::DoNotOptimize(copy.String());
    }
    state.SetBytesProcessed(state.iterations() * text.Length());
}

void BM_IReplaceAll(benchmark::State& state) {
    const BString text = Text(state.range(0) != 0);
    for (auto _ : state) {
        BString copy = text;
        copy.IReplaceAll("<br>", "\n");
        benchmark::DoNotOptimize(copy.String());
    }
    state.SetBytesProcessed(state.iterations() * text.Length());
}

// Lines of ten words, the searched word among them, up to the reply limit's 8 MB.
BString ReplyText() {
    const char* words[] = {"lexicon",   "word",    "river", "mountain", "language", "definition",
                           "reference", "example", "quick", "brown",    "fox",      "jumps"};
    std::string text;
    text.reserve(8 << 20);
    for (size_t line = 0; text.size() < (8 << 20) - 200; line++) {
        for (size_t word = 0; word < 10; word++)
            text += std::string(words[(line * 7 + word * 5 + line / 3) % 12]) + " ";
        text += "\r\n";
    }
    return BString(text.c_str());
}

void BM_IFindFirst(benchmark::State& state, const char* needle) {
    static const BString text = ReplyText();
    for (auto _ : state) {
        int32 hits = 0;
        for (int32 at = text.IFindFirst(needle); at >= 0; at = text.IFindFirst(needle, at + 1))
            hits++;
        benchmark::DoNotOptimize(hits);
    }
    state.SetBytesProcessed(state.iterations() * text.Length());
}
// The same hits found at once, as the result view finds every hit of the word looked up.
void BM_FindEachIgnoreCase(benchmark::State& state, const char* needle) {
    static const BString text = ReplyText();
    for (auto _ : state)
        benchmark::DoNotOptimize(BPrivate::FindEachIgnoreCase(text.View(), needle).size());
    state.SetBytesProcessed(state.iterations() * text.Length());
}
BENCHMARK_CAPTURE(BM_FindEachIgnoreCase, word, " lexicon ")->Unit(benchmark::kMillisecond);

// The carriage returns of a DICT reply's lines, removed from a definition of 8 MB.
void BM_RemoveCarriageReturns(benchmark::State& state) {
    const BString text = ReplyText();
    for (auto _ : state) {
        state.PauseTiming();
        BString copy = text;
        state.ResumeTiming();
        copy.RemoveAll("\r");
        benchmark::DoNotOptimize(copy.String());
    }
    state.SetBytesProcessed(state.iterations() * text.Length());
}
BENCHMARK(BM_RemoveCarriageReturns)->Unit(benchmark::kMillisecond);

BENCHMARK_CAPTURE(BM_IFindFirst, no_results, "552 ")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_IFindFirst, item_end, "\r\n.\r")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_IFindFirst, list_end, "\n250 ")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_IFindFirst, word, " lexicon ")->Unit(benchmark::kMillisecond);

} // namespace

// Argument 1: many hits; 0: few hits.
BENCHMARK(BM_ReplaceAll)->ArgName("manyHits")->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_IReplaceAll)->ArgName("manyHits")->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
