// Text measured and laid out by several threads at once: every window thread, and any thread
// that builds a window, measures and lays out text with the same fonts, so they must neither
// corrupt each other's work nor see a different answer than one thread alone.
#include <gtest/gtest.h>

#include <cstring>
#include <thread>
#include <vector>

#include "Font.h"
#include "PangoText.h"
#include "TextView.h"

namespace {

constexpr int kThreads = 8;
constexpr int kRounds = 60;

// One thread's work: lines of text in fonts of many sizes, so that fonts are loaded while the
// other threads use theirs. The result is the same for every thread.
struct Work {
    std::vector<float> widths;
    std::vector<int32> lines;
    std::vector<float> heights;

    bool operator==(const Work&) const = default;
};

Work DoWork() {
    const char* text = "The quick brown fox jumps over the lazy dog";
    Work work;
    for (int round = 0; round < kRounds; round++) {
        BFont font(be_plain_font);
        font.SetSize(float(8 + round % 24));
        if (round % 3 == 0)
            font.SetFace(B_BOLD_FACE);
        work.widths.push_back(BPrivate::MeasureText(font, text, int32(strlen(text))));
        font_height height;
        font.GetHeight(&height);
        work.heights.push_back(height.ascent + height.descent);

        BTextView view(BRect(0, 0, 219, 199), "text", BRect(0, 0, 200, 199), B_FOLLOW_NONE);
        view.SetFontAndColor(&font);
        view.SetText("The quick brown fox jumps over the lazy dog, and then over it again.\n"
                     "A second paragraph, which wraps once or twice at this width.");
        work.lines.push_back(view.CountLines());
        work.lines.push_back(view.OffsetAt(view.PointAt(40) + BPoint(0.5f, 1)));
        work.heights.push_back(view.TextHeight(0, view.CountLines() - 1));
    }
    return work;
}

TEST(TextThreadsTest, ThreadsMeasureAndLayOutTextAtOnce) {
    std::vector<Work> results(kThreads);
    std::vector<std::thread> threads;
    for (int thread = 0; thread < kThreads; thread++)
        threads.emplace_back([&results, thread] { results[thread] = DoWork(); });
    for (std::thread& thread : threads)
        thread.join();

    const Work alone = DoWork();
    for (int thread = 0; thread < kThreads; thread++)
        EXPECT_EQ(results[thread], alone) << "thread " << thread;
    EXPECT_EQ(alone.lines[1], 40);
}

} // namespace
