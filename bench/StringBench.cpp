// BString's replace-all on 1 MB texts, with a hit every few bytes and with a handful of hits:
// both must stay linear, since the result is built in one pass.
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

} // namespace

// Argument 1: many hits; 0: few hits.
BENCHMARK(BM_ReplaceAll)->ArgName("manyHits")->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_IReplaceAll)->ArgName("manyHits")->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
