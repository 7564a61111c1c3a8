// Drawing: what a view draws reaches the presented image, clipped to the view, with crisp
// lines; invalidations are coalesced into few updates.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include <unistd.h>

#include "OS.h"
#include "TestWindow.h"

using namespace BPrivate::Headless;

namespace {

constexpr rgb_color kWhite{255, 255, 255, 255};
constexpr rgb_color kRed{200, 30, 40, 255};

class PaintingView : public BView {
public:
    PaintingView(BRect frame, std::function<void(BView*)> paint)
        : BView(frame, "painting", B_FOLLOW_NONE, B_WILL_DRAW), fPaint(std::move(paint)) {
        SetViewColor(kWhite);
    }
    void Draw(BRect) override {
        draws++;
        fPaint(this);
    }
    int draws = 0;

private:
    std::function<void(BView*)> fPaint;
};

class DrawingTest : public testing::Test {
protected:
    void SetUp() override { UseHeadless(); }
    void TearDown() override {
        if (window != nullptr)
            Close(window);
    }

    // A window with one painting view at (20, 30), 100 × 50.
    PaintingView* Open(std::function<void(BView*)> paint) {
        window = new TestWindow(BRect(0, 0, 199, 149));
        auto* view = new PaintingView(BRect(20, 30, 119, 79), std::move(paint));
        window->AddChild(view);
        token = ShowAndWait(window);
        return view;
    }

    // The rows of the view's area whose pixels are not white.
    std::vector<int> PaintedRows() {
        std::vector<int> rows;
        for (int y = 30; y <= 79; y++) {
            for (int x = 20; x <= 119; x++) {
                if (PixelAt(token, x, y) != kWhite) {
                    rows.push_back(y);
                    break;
                }
            }
        }
        return rows;
    }

    TestWindow* window = nullptr;
    uint32 token = 0;
};

} // namespace

TEST_F(DrawingTest, FillRectColoursExactlyItsPixelsAndTheViewColourTheRest) {
    Open([](BView* view) {
        view->SetHighColor(kRed);
        view->FillRect(BRect(10, 10, 19, 14));
    });
    EXPECT_EQ(PixelAt(token, 30, 40), kRed);
    EXPECT_EQ(PixelAt(token, 39, 44), kRed);
    EXPECT_EQ(PixelAt(token, 40, 44), kWhite);
    EXPECT_EQ(PixelAt(token, 39, 45), kWhite);
    EXPECT_EQ(PixelAt(token, 10, 10), ui_panel_background());
}

TEST_F(DrawingTest, OnePixelLinesAreCrispAndIncludeBothEnds) {
    Open([](BView* view) {
        view->SetHighColor(0, 0, 0);
        view->StrokeLine(BPoint(5, 12), BPoint(60, 12));
    });
    EXPECT_EQ(PaintedRows(), std::vector<int>{42});
    EXPECT_EQ(PixelAt(token, 25, 42), (rgb_color{0, 0, 0, 255}));
    EXPECT_EQ(PixelAt(token, 80, 42), (rgb_color{0, 0, 0, 255}));
    EXPECT_EQ(PixelAt(token, 24, 42), kWhite);
    EXPECT_EQ(PixelAt(token, 81, 42), kWhite);
}

TEST_F(DrawingTest, DrawingIsClippedToTheView) {
    Open([](BView* view) {
        view->SetHighColor(kRed);
        view->FillRect(BRect(-50, -50, 500, 500));
    });
    EXPECT_EQ(PixelAt(token, 20, 30), kRed);
    EXPECT_EQ(PixelAt(token, 119, 79), kRed);
    EXPECT_EQ(PixelAt(token, 19, 30), ui_panel_background());
    EXPECT_EQ(PixelAt(token, 120, 79), ui_panel_background());
    EXPECT_EQ(PixelAt(token, 119, 80), ui_panel_background());
}

TEST_F(DrawingTest, DrawStringDrawsOnTheBaselineAndAdvancesThePen) {
    BPoint pen;
    float width = 0;
    Open([&](BView* view) {
        view->SetHighColor(0, 0, 0);
        view->DrawString("Lookup", BPoint(5, 30));
        pen = view->PenLocation();
        width = view->StringWidth("Lookup");
    });
    EXPECT_GT(width, 20);
    EXPECT_EQ(pen, BPoint(5 + width, 30));
    std::vector<int> rows = PaintedRows();
    ASSERT_FALSE(rows.empty());
    // Glyphs above the baseline at y = 60, the "p" reaching below it.
    EXPECT_LT(rows.front(), 60);
    EXPECT_GT(rows.back(), 60);
    EXPECT_GT(rows.front(), 60 - 14);
}

TEST_F(DrawingTest, ManyInvalidationsCostFewUpdates) {
    PaintingView* view = Open([](BView* view) { view->FillRect(view->Bounds(), B_SOLID_LOW); });
    int32 before = PresentCount(token);

    window->Lock();
    for (int i = 0; i < 1000; i++)
        view->Invalidate();
    window->Unlock();
    Settle(window);
    EXPECT_EQ(PresentCount(token), before + 1);

    // A worker changing the view a thousand times as fast as it can: at most one update
    // a frame.
    before = PresentCount(token);
    bigtime_t start = system_time();
    for (int i = 0; i < 1000; i++) {
        window->Lock();
        view->Invalidate(BRect(0, 0, 10, 10));
        window->Unlock();
    }
    Settle(window);
    int32 frames = static_cast<int32>((system_time() - start) / 16000) + 2;
    EXPECT_LE(PresentCount(token) - before, frames);
}

// A view that makes another one change while it draws (a text view moving its scroll bar once
// it has laid out its lines) has that change shown in the same update, not a frame later.
TEST_F(DrawingTest, ChangesMadeWhileDrawingShowInTheSameUpdate) {
    PaintingView* follower = nullptr;
    bool follow = false;
    PaintingView* leader = Open([&](BView*) {
        if (follow) {
            follow = false;
            follower->SetViewColor(kRed);
            follower->Invalidate();
        }
    });
    window->Lock();
    follower = new PaintingView(BRect(130, 30, 179, 79), [](BView*) {});
    window->AddChild(follower);
    window->Unlock();
    Settle(window);

    const int32 before = PresentCount(token);
    window->Lock();
    follow = true;
    leader->Invalidate();
    window->Unlock();
    Settle(window);
    EXPECT_EQ(PresentCount(token), before + 1);
    EXPECT_EQ(PixelAt(token, 150, 50), kRed);
}

TEST_F(DrawingTest, HiddenViewsAreNotDrawnAndTheImageGoesToAPng) {
    PaintingView* view = Open([](BView* view) {
        view->SetHighColor(kRed);
        view->FillRect(view->Bounds());
    });
    window->Lock();
    view->Hide();
    int draws = view->draws;
    window->Unlock();
    Settle(window);
    EXPECT_EQ(PixelAt(token, 50, 50), ui_panel_background());
    window->Lock();
    EXPECT_EQ(view->draws, draws);
    window->Unlock();

    std::filesystem::path png =
        std::filesystem::temp_directory_path() / ("window-" + std::to_string(getpid()) + ".png");
    ASSERT_EQ(WritePNG(token, png.c_str()), B_OK);
    EXPECT_GT(std::filesystem::file_size(png), 100u);
    std::filesystem::remove(png);
}

// At a scale of 2 the window presents twice as many pixels each way; a one-unit line covers
// exactly two rows, and text is laid out in units but drawn at twice its size.
TEST_F(DrawingTest, AtScaleTwoEveryUnitIsTwoSharpPixels) {
    struct Drawn {
        int32 width = 0;
        int32 lineRows = 0;
        int32 textRows = 0;
        float textWidth = 0;
    };
    auto draw = [&](float scale) {
        SetScale(scale);
        Open([](BView* view) {
            view->SetHighColor(0, 0, 0);
            view->StrokeLine(BPoint(5, 2), BPoint(60, 2));
            view->DrawString("Lookup", BPoint(5, 30));
        });
        Drawn drawn;
        const Image image = LastImage(token);
        drawn.width = image.width;
        window->Lock();
        drawn.textWidth = window->ChildAt(0)->StringWidth("Lookup");
        window->Unlock();
        // The line's column above the text: black rows and white ones, nothing grey.
        // (Pixels read from one copy of the image: PixelAt copies it each time.)
        auto pixel = [&](int32 x, int32 y) { return image.pixels[y * image.width + x]; };
        constexpr uint32 kBlackPixel = 0xff000000, kWhitePixel = 0xffffffff;
        const int32 column = static_cast<int32>(30 * scale);
        for (int32 y = static_cast<int32>(30 * scale); y < 40 * scale; y++) {
            if (pixel(column, y) == kBlackPixel)
                drawn.lineRows++;
            else
                EXPECT_EQ(pixel(column, y), kWhitePixel) << "row " << y << " at scale " << scale;
        }
        for (int32 y = static_cast<int32>(40 * scale); y < 80 * scale; y++) {
            for (int32 x = 20 * scale; x < 120 * scale; x++) {
                if (pixel(x, y) != kWhitePixel) {
                    drawn.textRows++;
                    break;
                }
            }
        }
        Close(window);
        window = nullptr;
        SetScale(1);
        return drawn;
    };
    const Drawn once = draw(1);
    const Drawn twice = draw(2);
    EXPECT_EQ(twice.width, 2 * once.width);
    EXPECT_EQ(once.lineRows, 1);
    EXPECT_EQ(twice.lineRows, 2);
    EXPECT_EQ(twice.textWidth, once.textWidth) << "text is measured in units at any scale";
    EXPECT_NEAR(twice.textRows, 2 * once.textRows, 2);
}
