// A long text far from its start, with nothing before laid out yet: the caret keys and the
// line selection of a triple click land where they do in a text laid out as a whole, and
// scrolling up keeps the text on screen where it was while estimated heights above it become
// real ones.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "ScrollView.h"
#include "TestWindow.h"
#include "TextView.h"

using namespace BPrivate::Headless;

namespace {

// Paragraphs of many lengths, some long enough to be laid out in pieces.
std::string LongText() {
    std::string text;
    for (int paragraph = 0; paragraph < 400; paragraph++) {
        const int words = paragraph % 41 == 40 ? 700 : (paragraph % 13 + 1) * 5;
        for (int word = 0; word < words; word++)
            text += (word % 9 == 0 ? "longerword" : "w") + std::to_string(word) + " ";
        text += "\n";
    }
    return text;
}

class TextViewLongTextTest : public testing::Test {
protected:
    void SetUp() override {
        UseHeadless();
        window = new TestWindow(BRect(100, 100, 699, 399));
        text = LongText();
    }
    void TearDown() override { Close(window); }

    BTextView* AddView(float left) {
        BTextView* view = new BTextView(BRect(left, 10, left + 279, 279), "text",
                                        BRect(4, 3, 265, 0), B_FOLLOW_NONE, B_WILL_DRAW);
        window->AddChild(view);
        return view;
    }

    TestWindow* window;
    std::string text;
};

TEST_F(TextViewLongTextTest, CaretKeysFarIntoTheTextMatchAWholeLayout) {
    BTextView* whole = AddView(10);
    BTextView* lazy = AddView(310);
    ShowAndWait(window);
    window->Lock();
    whole->SetText(text.c_str());
    whole->CountLines();
    const int32 length = whole->TextLength();
    // The middle of a line, a wrap point, inside a long paragraph, the last line, the end.
    const int32 wrap = whole->OffsetAt(whole->LineAt(length / 2) + 1);
    const int32 inLong = int32(text.find("longerword630", size_t(length) / 2));
    const int32 offsets[] = {length * 9 / 10 + 3, wrap, inLong, length - 5, length};
    const std::pair<const char*, const char*> keys[] = {
        {"Down", "\x1f"},    {"Up", "\x1e"},   {"Page Down", "\x0c"},
        {"Page Up", "\x0b"}, {"Home", "\x01"}, {"End", "\x04"},
    };
    for (const int32 offset : offsets) {
        for (const auto& [name, key] : keys) {
            lazy->SetText(text.c_str());
            for (BTextView* view : {whole, lazy}) {
                view->Select(offset, offset);
                view->KeyDown(key, 1);
            }
            std::pair<int32, int32> expected, got;
            whole->GetSelection(&expected.first, &expected.second);
            lazy->GetSelection(&got.first, &got.second);
            EXPECT_EQ(got, expected) << name << " from " << offset;
            EXPECT_EQ(lazy->LineAt(got.first), whole->LineAt(expected.first)) << name;
        }
    }
    window->Unlock();
}

TEST_F(TextViewLongTextTest, ATripleClickFarIntoTheTextSelectsItsLine) {
    BTextView* whole = AddView(10);
    BTextView* lazy = AddView(310);
    const uint32 token = ShowAndWait(window);
    window->Lock();
    whole->SetText(text.c_str());
    whole->CountLines();
    const int32 length = whole->TextLength();
    window->Unlock();
    for (const int32 offset : {length * 9 / 10, int32(text.rfind("longerword630"))}) {
        window->Lock();
        lazy->SetText(text.c_str());
        for (BTextView* view : {whole, lazy})
            view->ScrollToOffset(offset);
        window->Unlock();
        std::pair<int32, int32> selections[2];
        for (int i = 0; i < 2; i++) {
            BTextView* view = i == 0 ? whole : lazy;
            Settle(window);
            window->Lock();
            const BPoint where = view->ConvertToWindow(view->PointAt(offset) + BPoint(2, 5));
            window->Unlock();
            for (int click = 0; click < 3; click++)
                Click(token, where);
            selections[i] = SelectionOf(view);
            // Far enough apart in time that the next view's first click is a single one.
            MouseMove(token, where + BPoint(100, 100));
            Click(token, BPoint(5, 290));
        }
        window->Lock();
        EXPECT_EQ(selections[1], selections[0]) << "at " << offset;
        EXPECT_EQ(selections[0].first, whole->OffsetAt(whole->LineAt(offset)));
        window->Unlock();
    }
}

// The lines shown keep their place, and their breaks, as the view scrolls up by lines into
// text that was never laid out: paragraphs of many lengths, and one long paragraph that repeats
// a sentence, whose lines laid out from different places may break at different words.
TEST_F(TextViewLongTextTest, ScrollingUpKeepsTheShownTextInPlace) {
    BTextView* view = new BTextView(BRect(10, 10, 285, 279), "text", BRect(4, 3, 261, 0),
                                    B_FOLLOW_NONE, B_WILL_DRAW);
    view->MakeEditable(false);
    window->AddChild(new BScrollView("scroll", view, B_FOLLOW_NONE, 0, false, true));
    const uint32 token = ShowAndWait(window);
    MouseMove(token, BPoint(100, 100));
    std::string repeating;
    while (repeating.size() < 300000)
        repeating += "lexicon entry of a word with its senses and {references} to others ";

    for (const std::string& shownText : {text, repeating}) {
        window->Lock();
        view->SetText(shownText.c_str());
        view->MakeFocus(true);
        const float line = view->LineHeight(0);
        // As a drag of the thumb leaves it: far down, with nothing above laid out.
        view->ScrollTo(0, view->TextRect().Height() * 0.8f);
        window->Unlock();
        Settle(window);

        for (int step = 0; step < 60; step++) {
            window->Lock();
            const float before = view->Bounds().top;
            std::vector<std::pair<int32, BPoint>> starts;
            for (float y = before + line / 2; y < view->Bounds().bottom; y += line) {
                const int32 offset = view->OffsetAt(BPoint(5, y));
                starts.push_back({offset, view->PointAt(offset) - BPoint(0, before)});
            }
            window->Unlock();
            const bool wheel = step % 2 == 0;
            if (wheel)
                MouseWheel(token, -1);
            else
                TypeKey(token, "\x1e");
            Settle(window);
            window->Lock();
            const BPoint moved(0, (wheel ? 3 : 1) * line);
            for (const auto& [offset, shown] : starts) {
                const BPoint now = view->PointAt(offset) - BPoint(0, view->Bounds().top);
                ASSERT_TRUE(now == shown + moved)
                    << (wheel ? "wheel" : "Up") << " at " << before << ": line start " << offset
                    << " shown at " << now.x << "," << now.y << " instead of " << shown.x << ","
                    << shown.y + moved.y;
            }
            window->Unlock();
        }
    }
}

// Texts of paragraphs of many kinds (short, long, of random words, of one repeated sentence,
// with runs of one letter), each asked in a random order what users ask far from the start:
// caret points, jumps of the view, the offset at a point, caret keys. Once everything is
// laid out, every line number and position is that of a whole layout. Ranges made bold between
// the questions (as a definition's words are emphasised) are laid out anew wherever they were
// laid out already.
TEST_F(TextViewLongTextTest, FarQuestionsInAnyOrderEndAsAWholeLayout) {
    BTextView* whole = AddView(10);
    BTextView* lazy = AddView(310);
    whole->SetStylable(true);
    lazy->SetStylable(true);
    ShowAndWait(window);
    window->Lock();
    for (uint32 seed = 1; seed <= 20; seed++) {
        std::mt19937 random(seed);
        std::string mixed;
        for (uint32 paragraph = 0, count = 1 + random() % 6; paragraph < count; paragraph++) {
            const size_t sizes[] = {random() % 200, 3000 + random() % 9000,
                                    20000 + random() % 40000, random() % 3000};
            const size_t end = mixed.size() + sizes[random() % 4];
            const bool repeated = random() % 2;
            while (mixed.size() < end) {
                mixed += repeated ? "lexicon entry of a word "
                                  : std::string(1 + random() % 12, char('a' + random() % 26)) +
                                        (random() % 5 == 0 ? "  " : " ");
            }
            if (random() % 3 == 0)
                mixed += std::string(random() % 500, 'x');
            mixed += "\n";
        }
        const int32 length = int32(mixed.size());
        whole->SetText(mixed.c_str());
        whole->CountLines();
        lazy->SetText(mixed.c_str());
        for (int question = 0; question < 60; question++) {
            const int32 offset = int32(random() % uint32(length + 1));
            const float y = float(random() % uint32(lazy->TextRect().Height() + 1));
            const char* keys[] = {"\x1e", "\x0b", "\x1f", "\x0c"};
            switch (random() % 6) {
            case 0:
                lazy->PointAt(offset);
                break;
            case 1:
                lazy->ScrollTo(0, y);
                break;
            case 2:
                lazy->OffsetAt(BPoint(10, y));
                break;
            case 3:
                lazy->Select(offset, offset);
                lazy->KeyDown(keys[random() % 4], 1);
                break;
            case 4:
                lazy->ScrollToOffset(offset);
                break;
            case 5: {
                const int32 end = std::min(length, offset + int32(random() % 5000));
                const BFont* font = random() % 2 ? be_bold_font : be_plain_font;
                whole->SetFontAndColor(offset, end, font);
                lazy->SetFontAndColor(offset, end, font);
                break;
            }
            }
        }
        ASSERT_EQ(lazy->CountLines(), whole->CountLines()) << "seed " << seed;
        for (int32 offset = 0; offset <= length; offset += 977) {
            ASSERT_EQ(lazy->LineAt(offset), whole->LineAt(offset)) << seed << ", " << offset;
            ASSERT_EQ(lazy->PointAt(offset), whole->PointAt(offset)) << seed << ", " << offset;
        }
    }
    window->Unlock();
}

} // namespace
