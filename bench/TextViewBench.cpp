// The text view with a large text, and a burst of status-line changes.
//
// TextViewSetAndFirstDraw: a 1 MB text of paragraphs set into a text view that wraps at 360
// pixels, up to the end of its first draw on the headless display; first_ms is the very first
// time, with the font still to load.
// TextViewScrollToEnd: the same, then scrolled to its end, which lays out every paragraph.
// TextViewTenThousandStyles: the same text set again and 10,000 of its words styled, as the
// result view colours its links.
// StringViewBurst: 10,000 SetText calls on a string view in one go; "draws" counts how often
// the view was drawn for them.
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>

#include "DisplayServer.h"
#include "HeadlessDisplay.h"
#include "StringView.h"
#include "TextView.h"
#include "Window.h"

namespace {

std::string MegabyteOfParagraphs() {
    const char* words[] = {"lexicon", "entry",  "of",         "a",   "word",
                           "with",    "its",    "senses",     "and", "{references}",
                           "to",      "others", "definition", "noun"};
    std::string text;
    for (int i = 0; text.size() < 1000000; i++) {
        text += words[i % 14];
        text += (i % 97 == 96) ? "\n" : " ";
    }
    return text;
}

BWindow* ShowWindow(BView* view) {
    BPrivate::UseHeadlessDisplay();
    BWindow* window =
        new BWindow(BRect(100, 100, 499, 399), "Bench", B_TITLED_WINDOW, B_NOT_RESIZABLE);
    window->AddChild(view);
    window->Show();
    BPrivate::Headless::WaitForUpdate(window->ServerToken());
    return window;
}

void Close(BWindow* window) {
    window->Lock();
    window->Quit();
}

// Sets the text and draws it at once (not at the next frame, as the window would).
void SetAndDraw(BWindow* window, BTextView* view, const std::string& text) {
    window->Lock();
    view->SetText(text.c_str());
    window->UpdateIfNeeded();
    window->Unlock();
}

void TextViewSetAndFirstDraw(benchmark::State& state) {
    const std::string text = MegabyteOfParagraphs();
    BTextView* view = new BTextView(BRect(0, 0, 379, 299), "text", BRect(10, 5, 370, 0),
                                    B_FOLLOW_NONE, B_WILL_DRAW);
    view->SetStylable(true);
    BWindow* window = ShowWindow(view);
    // The first time also loads the font.
    auto start = std::chrono::steady_clock::now();
    SetAndDraw(window, view, text);
    state.counters["first_ms"] =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    for (auto _ : state)
        SetAndDraw(window, view, text);
    window->Lock();
    state.counters["lines_drawn"] = view->LineAt(view->OffsetAt(BPoint(0, 299))) + 1;
    window->Unlock();
    Close(window);
}
BENCHMARK(TextViewSetAndFirstDraw)->Unit(benchmark::kMillisecond)->Iterations(10);

void TextViewScrollToEnd(benchmark::State& state) {
    const std::string text = MegabyteOfParagraphs();
    BTextView* view = new BTextView(BRect(0, 0, 379, 299), "text", BRect(10, 5, 370, 0),
                                    B_FOLLOW_NONE, B_WILL_DRAW);
    BWindow* window = ShowWindow(view);
    for (auto _ : state) {
        SetAndDraw(window, view, text);
        window->Lock();
        view->ScrollToOffset(view->TextLength());
        window->UpdateIfNeeded();
        window->Unlock();
    }
    Close(window);
}
BENCHMARK(TextViewScrollToEnd)->Unit(benchmark::kMillisecond);

void TextViewTenThousandStyles(benchmark::State& state) {
    const std::string text = MegabyteOfParagraphs();
    BTextView view(BRect(0, 0, 379, 299), "text", BRect(10, 5, 370, 0), B_FOLLOW_NONE, B_WILL_DRAW);
    view.SetStylable(true);
    const rgb_color blue = {0, 0, 255, 0};
    for (auto _ : state) {
        view.SetText(text.c_str());
        int32 from = 0;
        for (int i = 0; i < 10000; i++) {
            int32 at = int32(text.find("{references}", size_t(from)));
            view.SetFontAndColor(at + 1, at + 11, be_bold_font, B_FONT_ALL, &blue);
            from = at + 12;
        }
    }
}
BENCHMARK(TextViewTenThousandStyles)->Unit(benchmark::kMillisecond);

class CountingStringView : public BStringView {
public:
    using BStringView::BStringView;
    void Draw(BRect updateRect) override {
        draws++;
        BStringView::Draw(updateRect);
    }
    int draws = 0;
};

void StringViewBurst(benchmark::State& state) {
    CountingStringView* view = new CountingStringView(BRect(4, 2, 380, 14), "status", "");
    BWindow* window = ShowWindow(view);
    int draws = 0;
    for (auto _ : state) {
        window->Lock();
        view->draws = 0;
        for (int i = 0; i < 10000; i++)
            view->SetText(("Receiving " + std::to_string(i) + " bytes...").c_str());
        window->Unlock();
        BPrivate::Headless::WaitForUpdate(window->ServerToken());
        window->Lock();
        draws += view->draws;
        window->Unlock();
    }
    state.counters["draws"] = benchmark::Counter(draws, benchmark::Counter::kAvgIterations);
    Close(window);
}
BENCHMARK(StringViewBurst)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
