// A font's height is the one pango's own metrics give, for every face and size the kits
// draw with (the status font, text zoom from 50 % to 300 %, bold and italic runs).
#include <gtest/gtest.h>

#include <vector>

#include "Font.h"
#include "PangoText.h"

namespace {

font_height PangoHeight(const BFont& font) {
    BPrivate::TextLock lock;
    PangoFontDescription* description = BPrivate::CreateFontDescription(font);
    PangoFontMetrics* metrics =
        pango_context_get_metrics(BPrivate::SharedPangoContext(), description, nullptr);
    font_height height;
    height.ascent = static_cast<float>(pango_font_metrics_get_ascent(metrics)) / PANGO_SCALE;
    height.descent = static_cast<float>(pango_font_metrics_get_descent(metrics)) / PANGO_SCALE;
    pango_font_metrics_unref(metrics);
    pango_font_description_free(description);
    return height;
}

TEST(FontHeight, IsPangosOwnForEveryFaceAndSize) {
    const struct {
        const BFont* font;
        uint16 face;
    } faces[] = {{be_plain_font, B_REGULAR_FACE},
                 {be_plain_font, B_BOLD_FACE},
                 {be_plain_font, B_ITALIC_FACE},
                 {be_fixed_font, B_REGULAR_FACE},
                 {be_fixed_font, B_BOLD_FACE}};
    // The status line's 10 and text zoom's steps of a tenth of 11, from 50 % to 300 %.
    std::vector<float> sizes = {10};
    for (int tenths = 5; tenths <= 30; tenths++)
        sizes.push_back(11 * tenths / 10.0f);
    for (const auto& [base, face] : faces) {
        for (float size : sizes) {
            BFont font(base);
            font.SetFace(face);
            font.SetSize(size);
            font_height height;
            font.GetHeight(&height);
            const font_height expected = PangoHeight(font);
            ASSERT_EQ(height.ascent, expected.ascent)
                << font.Family() << " " << face << " " << size;
            ASSERT_EQ(height.descent, expected.descent)
                << font.Family() << " " << face << " " << size;
            EXPECT_EQ(height.leading, 0);
        }
    }
}

} // namespace
