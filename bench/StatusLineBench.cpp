// The status line while a large reply arrives: after every chunk the lookup shows "Receiving
// response" with one " ." more, so a reply of 7,900 chunks ends with a text of 15,800 " ."
// bytes, and the window fits each new text into the status line before drawing it.
//
// ProgressFitted/<chunks>: fitting the progress text after that many chunks into the main
// window's status line (380 units wide), a text not measured before each time, as in a lookup.
#include <benchmark/benchmark.h>

#include <string>

#include "ControlLook.h"
#include "String.h"
#include "View.h"

namespace {

constexpr float kStatusWidth = 380;

void ProgressFitted(benchmark::State& state) {
    BView view(BRect(0, 0, kStatusWidth, 12), "status", B_FOLLOW_NONE, 0);
    std::string progress = "Receiving response";
    for (int64_t chunk = 0; chunk < state.range(0); chunk++)
        progress += " .";
    for (auto _ : state) {
        // One chunk more, as the next SetStatus brings it: never a width measured already.
        progress += " .";
        benchmark::DoNotOptimize(
            BPrivate::FittedLabel(&view, progress.c_str(), kStatusWidth).Length());
    }
}
BENCHMARK(ProgressFitted)->Arg(10)->Arg(100)->Arg(1000)->Arg(7900)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
