// The text view with a large text, and a burst of status-line changes.
//
// TextViewSetAndFirstDraw: a text of paragraphs (1 MB, and 8 MB as the reply cap allows) set
// into a text view that wraps at 360 pixels, up to the end of its first draw on the headless
// display; first_ms is the very first time, with the font still to load.
// TextViewScrollToEnd: the same, then scrolled to its end and drawn there, as dragging the
// scroll bar's thumb to the bottom does.
// TextViewScrollAround: with the text set and drawn, one scroll and draw to each of a series
// of places: the end, the middle, a line up from there, a screen up, a quarter; worst_ms is
// the slowest of them.
// TextViewSelect: with the text set and drawn, half of it selected and drawn.
// TextViewFarCaret: an editable view with the caret nine tenths into the text (of paragraphs,
// or of one paragraph without a line break), each of Down, Up, Page Down, Page Up, Home, End
// and a triple click handled and drawn once on a text set afresh (so that nothing before the
// caret is laid out yet); worst_ms is the slowest.
// TextViewOneParagraph: a text without a line break (a stripped web page), set and drawn,
// then scrolled to its end and around as TextViewScrollAround does, and up by lines from
// there; first_ms is the setting. The worst case is a run of one letter, which has no place
// to break but between any two letters, so that lines break elsewhere from every start.
// TextViewTenThousandStyles: the same text set again and 10,000 of its words styled, as the
// result view colours its links.
// TextViewLargeDefinition: a definition of 7.9 MB in short lines with 100,000 hits of the word
// looked up, set, emphasised and drawn, as the result view shows a large reply.
// StringViewGrowingProgress: the status line given a progress text that grows by two
// characters 8,000 times.
// StringViewBurst: 10,000 SetText calls on a string view in one go; "draws" counts how often
// the view was drawn for them.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "DisplayServer.h"
#include "HeadlessDisplay.h"
#include "StringView.h"
#include "TextView.h"
#include "Window.h"

namespace {

// Words with a line break after every 97 of them, or with none.
std::string Paragraphs(size_t size, bool lineBreaks = true) {
    const char* words[] = {"lexicon", "entry",  "of",         "a",   "word",
                           "with",    "its",    "senses",     "and", "{references}",
                           "to",      "others", "definition", "noun"};
    std::string text;
    for (int i = 0; text.size() < size; i++) {
        text += words[i % 14];
        text += (lineBreaks && i % 97 == 96) ? "\n" : " ";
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

constexpr size_t kMegabyte = 1000000;

double MillisecondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
        .count();
}

BTextView* MakeView() {
    BTextView* view = new BTextView(BRect(0, 0, 379, 299), "text", BRect(10, 5, 370, 0),
                                    B_FOLLOW_NONE, B_WILL_DRAW);
    view->SetStylable(true);
    return view;
}

// Scrolls to y and draws there.
void ScrollAndDraw(BWindow* window, BTextView* view, float y) {
    window->Lock();
    view->ScrollTo(0, y);
    window->UpdateIfNeeded();
    window->Unlock();
}

void TextViewSetAndFirstDraw(benchmark::State& state) {
    const std::string text = Paragraphs(size_t(state.range(0)) * kMegabyte);
    BTextView* view = MakeView();
    BWindow* window = ShowWindow(view);
    // The first time also loads the font.
    auto start = std::chrono::steady_clock::now();
    SetAndDraw(window, view, text);
    state.counters["first_ms"] = MillisecondsSince(start);
    for (auto _ : state)
        SetAndDraw(window, view, text);
    window->Lock();
    state.counters["lines_drawn"] = view->LineAt(view->OffsetAt(BPoint(0, 299))) + 1;
    window->Unlock();
    Close(window);
}
BENCHMARK(TextViewSetAndFirstDraw)->Unit(benchmark::kMillisecond)->Iterations(10)->Arg(1)->Arg(8);

void TextViewScrollToEnd(benchmark::State& state) {
    const std::string text = Paragraphs(size_t(state.range(0)) * kMegabyte);
    BTextView* view = MakeView();
    BWindow* window = ShowWindow(view);
    for (auto _ : state) {
        state.PauseTiming();
        SetAndDraw(window, view, text);
        state.ResumeTiming();
        window->Lock();
        view->ScrollToOffset(view->TextLength());
        window->UpdateIfNeeded();
        window->Unlock();
    }
    Close(window);
}
BENCHMARK(TextViewScrollToEnd)->Unit(benchmark::kMillisecond)->Arg(1)->Arg(8);

void TextViewScrollAround(benchmark::State& state) {
    const std::string text = Paragraphs(size_t(state.range(0)) * kMegabyte);
    BTextView* view = MakeView();
    BWindow* window = ShowWindow(view);
    double worst = 0;
    for (auto _ : state) {
        state.PauseTiming();
        SetAndDraw(window, view, text);
        window->Lock();
        const float height = view->TextRect().Height();
        window->Unlock();
        state.ResumeTiming();
        for (float y : {height, height / 2, height / 2 - 14, height / 2 - 314, height / 4}) {
            auto start = std::chrono::steady_clock::now();
            ScrollAndDraw(window, view, y);
            worst = std::max(worst, MillisecondsSince(start));
        }
    }
    state.counters["worst_ms"] = worst;
    Close(window);
}
BENCHMARK(TextViewScrollAround)->Unit(benchmark::kMillisecond)->Arg(1)->Arg(8);

void TextViewSelect(benchmark::State& state) {
    const std::string text = Paragraphs(size_t(state.range(0)) * kMegabyte);
    BTextView* view = MakeView();
    BWindow* window = ShowWindow(view);
    SetAndDraw(window, view, text);
    int32 end = 0;
    for (auto _ : state) {
        window->Lock();
        view->Select(0, end = end == 0 ? view->TextLength() / 2 : 0);
        window->UpdateIfNeeded();
        window->Unlock();
    }
    Close(window);
}
BENCHMARK(TextViewSelect)->Unit(benchmark::kMillisecond)->Arg(1)->Arg(8);

// A text view that times how long its window spends in its key and mouse hooks and in
// drawing it, as input reaches it from the display.
class TimedTextView : public BTextView {
public:
    using BTextView::BTextView;
    void KeyDown(const char* bytes, int32 numBytes) override {
        auto start = std::chrono::steady_clock::now();
        BTextView::KeyDown(bytes, numBytes);
        spent += MillisecondsSince(start);
    }
    void MouseDown(BPoint where) override {
        auto start = std::chrono::steady_clock::now();
        BTextView::MouseDown(where);
        spent += MillisecondsSince(start);
    }
    void Draw(BRect updateRect) override {
        auto start = std::chrono::steady_clock::now();
        BTextView::Draw(updateRect);
        spent += MillisecondsSince(start);
    }
    double spent = 0;
};

void TextViewFarCaret(benchmark::State& state) {
    const std::string text = Paragraphs(size_t(state.range(0)) * kMegabyte, state.range(1) != 0);
    TimedTextView* view = new TimedTextView(BRect(0, 0, 379, 299), "text", BRect(10, 5, 370, 0),
                                            B_FOLLOW_NONE, B_WILL_DRAW);
    view->SetStylable(true);
    BWindow* window = ShowWindow(view);
    const uint32 token = window->ServerToken();
    const int32 caret = int32(text.size() / 10 * 9);
    const std::pair<const char*, const char*> keys[] = {
        {"down", "\x1f"}, {"up", "\x1e"},  {"page_down", "\x0c"},    {"page_up", "\x0b"},
        {"home", "\x01"}, {"end", "\x04"}, {"triple_click", nullptr}};
    std::map<std::string, double> worst;
    for (auto _ : state) {
        for (const auto& [name, bytes] : keys) {
            state.PauseTiming();
            SetAndDraw(window, view, text);
            window->Lock();
            view->MakeFocus(true);
            view->Select(caret, caret);
            view->ScrollToOffset(caret);
            window->UpdateIfNeeded();
            const BPoint where = view->ConvertToWindow(view->PointAt(caret) + BPoint(1, 2));
            view->spent = 0;
            window->Unlock();
            state.ResumeTiming();
            if (bytes) {
                BPrivate::Headless::TypeKey(token, bytes);
            } else {
                for (int click = 0; click < 3; click++)
                    BPrivate::Headless::Click(token, where);
            }
            BPrivate::Headless::WaitForUpdate(token);
            window->Lock();
            worst[name] = std::max(worst[name], view->spent);
            window->Unlock();
        }
    }
    double slowest = 0;
    for (const auto& [name, ms] : worst) {
        state.counters[name + "_ms"] = ms;
        slowest = std::max(slowest, ms);
    }
    state.counters["worst_ms"] = slowest;
    Close(window);
}
BENCHMARK(TextViewFarCaret)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3)
    ->ArgNames({"MB", "line_breaks"})
    ->Args({1, 1})
    ->Args({8, 1})
    ->Args({8, 0});

void TextViewOneParagraph(benchmark::State& state) {
    const size_t size = size_t(state.range(0)) * kMegabyte;
    const std::string text = state.range(1) ? std::string(size, 'x') : Paragraphs(size, false);
    BTextView* view = MakeView();
    BWindow* window = ShowWindow(view);
    double first = 0, end = 0, worst = 0;
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        SetAndDraw(window, view, text);
        first = std::max(first, MillisecondsSince(start));
        window->Lock();
        start = std::chrono::steady_clock::now();
        view->ScrollToOffset(view->TextLength());
        window->UpdateIfNeeded();
        end = std::max(end, MillisecondsSince(start));
        const float height = view->TextRect().Height();
        window->Unlock();
        for (float y : {height / 2, height / 2 - 14, height / 2 - 28, height / 2 - 42,
                        height / 2 - 314, height / 4}) {
            start = std::chrono::steady_clock::now();
            ScrollAndDraw(window, view, y);
            worst = std::max(worst, MillisecondsSince(start));
        }
    }
    state.counters["first_ms"] = first;
    state.counters["end_ms"] = end;
    state.counters["worst_ms"] = std::max(worst, end);
    Close(window);
}
BENCHMARK(TextViewOneParagraph)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3)
    ->ArgNames({"MB", "one_letter"})
    ->Args({1, 0})
    ->Args({8, 0})
    ->Args({8, 1});

void TextViewTenThousandStyles(benchmark::State& state) {
    const std::string text = Paragraphs(kMegabyte);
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

// A large definition as the result view shows it: 7.9 MB in short lines of ten words with
// blank lines between paragraphs, every tenth word the one looked up, set and then given its
// 100,000 bold hits in one call, and drawn once; the text copied in, or moved in as the result
// view does.
std::string ShortLines(size_t size) {
    const char* words[] = {"word",      "river",   "mountain", "language", "definition",
                           "reference", "example", "quick",    "brown"};
    std::string text;
    text.reserve(size + 100);
    for (size_t i = 0; text.size() < size; i++) {
        text += i % 10 == 4 ? "quillword" : words[(i * 7 + i / 10) % 9];
        text += i % 10 == 9 ? (i % 100 == 99 ? "\n\n" : "\n") : " ";
    }
    return text;
}

void TextViewLargeDefinition(benchmark::State& state) {
    const bool moved = state.range(0) != 0;
    const std::string text = ShortLines(7900000);
    std::vector<std::pair<int32, int32>> hits;
    for (size_t at = text.find(" quillword "); at != std::string::npos;
         at = text.find(" quillword ", at + 11))
        hits.push_back({int32(at), int32(at + 11)});
    BTextView* view = MakeView();
    BWindow* window = ShowWindow(view);
    for (auto _ : state) {
        state.PauseTiming();
        BString definition(text.c_str());
        state.ResumeTiming();
        window->Lock();
        if (moved)
            view->SetText(std::move(definition));
        else
            view->SetText(definition.String());
        view->SetFontAndColor(hits, be_bold_font, B_FONT_ALL, nullptr);
        window->UpdateIfNeeded();
        window->Unlock();
    }
    state.counters["hits"] = double(hits.size());
    Close(window);
}
BENCHMARK(TextViewLargeDefinition)->Unit(benchmark::kMillisecond)->ArgName("moved")->Arg(0)->Arg(1);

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

// The progress text of a large reply: "Receiving response" and one " ." more for each of its
// 8,000 chunks, set into the status line after each.
void StringViewGrowingProgress(benchmark::State& state) {
    BStringView view(BRect(4, 2, 380, 14), "status", "");
    for (auto _ : state) {
        BString progress("Receiving response");
        for (int i = 0; i < 8000; i++) {
            progress << " .";
            view.SetText(progress.String());
        }
    }
}
BENCHMARK(StringViewGrowingProgress)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
