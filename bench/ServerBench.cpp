// The cost of drawing through the display server: bursts of changes, which the window
// coalesces into at most one update a frame, and the cost of one full update.
#include <benchmark/benchmark.h>

#include "DisplayServer.h"
#include "HeadlessDisplay.h"
#include "OS.h"
#include "View.h"
#include "Window.h"

namespace {

// A status line: a text that changes and is drawn in full.
class LineView : public BView {
public:
    explicit LineView(BRect frame) : BView(frame, "line", B_FOLLOW_LEFT_RIGHT, B_WILL_DRAW) {}
    void SetText(const BString& text) {
        fText = text;
        Invalidate();
    }
    void Draw(BRect) override {
        SetHighColor(0, 0, 0);
        DrawString(fText.String(), BPoint(4, 12));
    }

private:
    BString fText;
};

struct Fixture {
    BWindow* window;
    LineView* line;
    uint32 token;

    Fixture() {
        BPrivate::UseHeadlessDisplay();
        window = new BWindow(BRect(100, 100, 479, 433), "Bench", B_TITLED_WINDOW, 0);
        for (int row = 0; row < 20; row++) {
            auto* filler = new LineView(BRect(0, row * 15, 379, row * 15 + 14));
            filler->SetText("A definition line of the result area, drawn again in full");
            window->AddChild(filler);
        }
        line = new LineView(BRect(0, 318, 379, 333));
        window->AddChild(line);
        window->Show();
        token = window->ServerToken();
        BPrivate::Headless::WaitForUpdate(token);
    }
    ~Fixture() {
        window->Lock();
        window->Quit();
    }
};

// Changes the status line count times from this thread, each under the window's lock,
// pausing between them; the counter is the number of updates each burst cost.
void StatusChanges(benchmark::State& state, int count, bigtime_t pause) {
    Fixture fixture;
    int64_t updates = 0;
    for (auto _ : state) {
        int32 before = BPrivate::Headless::PresentCount(fixture.token);
        for (int i = 0; i < count; i++) {
            fixture.window->Lock();
            BString text("Receiving ");
            text << static_cast<int32>(i) << " bytes";
            fixture.line->SetText(text);
            fixture.window->Unlock();
            if (pause > 0)
                snooze(pause);
        }
        BPrivate::Headless::WaitForUpdate(fixture.token);
        updates += BPrivate::Headless::PresentCount(fixture.token) - before;
    }
    state.counters["updates_per_burst"] =
        benchmark::Counter(static_cast<double>(updates) / state.iterations());
}

// 10,000 changes as fast as they come.
void StatusBurst(benchmark::State& state) {
    StatusChanges(state, 10000, 0);
}
BENCHMARK(StatusBurst)->Unit(benchmark::kMillisecond);

// 1,000 changes spread over about a second: about one update a frame, not a thousand.
void StatusOverASecond(benchmark::State& state) {
    StatusChanges(state, 1000, 1000);
}
BENCHMARK(StatusOverASecond)->Unit(benchmark::kMillisecond)->Iterations(2);

// 10,000 title changes: they go to the display without drawing anything.
void TitleBurst(benchmark::State& state) {
    Fixture fixture;
    int64_t updates = 0;
    for (auto _ : state) {
        int32 before = BPrivate::Headless::PresentCount(fixture.token);
        for (int i = 0; i < 10000; i++) {
            fixture.window->Lock();
            BString title("Verbarium: ");
            title << static_cast<int32>(i % 10 + 1) << " of 10";
            fixture.window->SetTitle(title.String());
            fixture.window->Unlock();
        }
        BPrivate::Headless::WaitForUpdate(fixture.token);
        updates += BPrivate::Headless::PresentCount(fixture.token) - before;
    }
    state.counters["updates_per_burst"] =
        benchmark::Counter(static_cast<double>(updates) / state.iterations());
}
BENCHMARK(TitleBurst)->Unit(benchmark::kMillisecond);

// One update of the whole window: 21 lines of text into a 379 × 333 image, handed over.
void FullUpdate(benchmark::State& state) {
    Fixture fixture;
    for (auto _ : state) {
        fixture.window->Lock();
        for (int32 index = 0; index < fixture.window->CountChildren(); index++)
            fixture.window->ChildAt(index)->Invalidate();
        fixture.window->UpdateIfNeeded();
        fixture.window->Unlock();
    }
}
BENCHMARK(FullUpdate)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
