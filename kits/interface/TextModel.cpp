/*
 * Keeps a text as one byte string with a sorted list of style runs and changes both together, so
 * that the runs go on covering the bytes. An edit clamps its offsets, splits runs at its borders
 * with SplitAt, changes or shifts runs, and ends in Normalize, which merges what the splitting
 * left over. Styling many ranges builds a second run list in one walk and swaps it in. Lookups are
 * a binary search over run offsets, so the list has to stay sorted and hold at least one run.
 */
#include "TextModel.h"

#include <algorithm>

namespace BPrivate {

BFont MergeFont(const BFont& base, const BFont& font, uint32 mode) {
    if (mode & B_FONT_FAMILY_AND_STYLE) {
        // The style of a family carries its face.
        BFont result(font);
        // The result starts as the whole of font, so the size has to be taken back from base when
        // mode does not name it: bold 14 over plain 12 gives bold 12.
        if (!(mode & B_FONT_SIZE))
            result.SetSize(base.Size());
        return result;
    }
    BFont result(base);
    if (mode & B_FONT_SIZE)
        result.SetSize(font.Size());
    if (mode & B_FONT_FACE)
        result.SetFace(font.Face());
    return result;
}

int32 CharacterLength(std::string_view text, size_t at) {
    // Past the end this reads as 0, which no range below accepts, so a sequence cut off by the end
    // of the text fails without a check of its own.
    auto byte = [&](size_t i) { return at + i < text.size() ? uint8(text[at + i]) : 0; };
    auto inRange = [](uint8 value, uint8 low, uint8 high) { return value >= low && value <= high; };
    const uint8 lead = byte(0);
    if (at >= text.size())
        return 0;
    if (lead < 0x80)
        return 1;
    // The second byte's range depends on the lead: this excludes overlong forms, surrogates
    // and code points above U+10FFFF.
    uint8 low = 0x80, high = 0xBF;
    int32 length;
    if (inRange(lead, 0xC2, 0xDF)) {
        length = 2;
    } else if (inRange(lead, 0xE0, 0xEF)) {
        length = 3;
        if (lead == 0xE0)
            low = 0xA0;
        else if (lead == 0xED)
            high = 0x9F;
    } else if (inRange(lead, 0xF0, 0xF4)) {
        length = 4;
        if (lead == 0xF0)
            low = 0x90;
        else if (lead == 0xF4)
            high = 0x8F;
    } else {
        return 0;
    }
    // E2 82 AC passes here and gives 3, while ED A0 80 gives 0, because ED lowers high to 9F.
    if (!inRange(byte(1), low, high))
        return 0;
    for (int32 i = 2; i < length; i++) {
        if (!inRange(byte(size_t(i)), 0x80, 0xBF))
            return 0;
    }
    return length;
}

TextModel::TextModel(const TextStyle& initialStyle) : fRuns{{0, initialStyle}} {}

char TextModel::ByteAt(int32 offset) const {
    if (offset < 0 || offset >= Length())
        return 0;
    return fText[offset];
}

int32 TextModel::NextCharacter(int32 offset) const {
    offset = Clamp(offset);
    if (offset >= Length())
        return Length();
    // An invalid byte has length 0; counting it as 1 keeps a caller that steps through the text
    // from standing still.
    return offset + std::max(CharacterLength(fText, size_t(offset)), int32(1));
}

int32 TextModel::PreviousCharacter(int32 offset) const {
    offset = Clamp(offset);
    // Looks back 2, 3 and then 4 bytes for a sequence that ends exactly at offset. Behind C3 A9
    // the first try fits; behind an ASCII or stray byte none does, and the step is one byte.
    for (int32 length = 2; length <= 4 && offset - length >= 0; length++) {
        if (CharacterLength(fText, size_t(offset - length)) == length)
            return offset - length;
    }
    return std::max(offset - 1, int32(0));
}

void TextModel::SetStylable(bool stylable) {
    fStylable = stylable;
    if (!stylable) {
        // Whatever styles were there, the first one now stands for the whole text.
        fRuns.resize(1);
    }
}

int32 TextModel::Clamp(int32 offset) const {
    return std::clamp(offset, int32(0), Length());
}

size_t TextModel::RunIndexAt(int32 offset) const {
    // Finds the first run that begins after offset; the one before it holds offset. With runs at
    // 0, 5 and 9, offset 5 gives index 1.
    auto after =
        std::upper_bound(fRuns.begin(), fRuns.end(), offset,
                         [](int32 value, const StyleRun& run) { return value < run.offset; });
    return after == fRuns.begin() ? 0 : size_t(after - fRuns.begin() - 1);
}

const TextStyle& TextModel::StyleAt(int32 offset) const {
    return fRuns[RunIndexAt(offset)].style;
}

size_t TextModel::SplitAt(int32 offset) {
    size_t index = RunIndexAt(offset);
    if (fRuns[index].offset == offset)
        return index;
    // The new run copies the style of the one it cuts, so two equal neighbours stand until
    // Normalize merges them, and the indexes behind it move up by one.
    fRuns.insert(fRuns.begin() + index + 1, StyleRun{offset, fRuns[index].style});
    return index + 1;
}

void TextModel::Normalize(size_t first, size_t last) {
    // Only the runs from first to last changed: each may now be empty or repeat a neighbour,
    // so the runs around them are all that need looking at.
    const size_t begin = first > 0 ? first - 1 : 0;
    const size_t end = std::min(last + 2, fRuns.size());
    std::vector<StyleRun> runs;
    for (size_t i = begin; i < end; i++) {
        StyleRun& run = fRuns[i];
        // The first run looked at is kept whatever it is, which leaves an empty text its one run.
        if (!runs.empty() && (run.offset >= Length() || run.style == runs.back().style))
            continue;
        // Of two runs at one offset the earlier covers no bytes, so the later takes its place.
        // Text inserted into an empty model replaces the waiting style this way.
        if (!runs.empty() && run.offset == runs.back().offset)
            runs.back() = std::move(run);
        else
            runs.push_back(std::move(run));
    }
    fRuns.erase(fRuns.begin() + begin, fRuns.begin() + end);
    fRuns.insert(fRuns.begin() + begin, std::make_move_iterator(runs.begin()),
                 std::make_move_iterator(runs.end()));
    fRuns.front().offset = 0;
}

void TextModel::Insert(int32 offset, std::string_view text, const std::vector<StyleRun>* runs) {
    if (text.empty())
        return;
    offset = Clamp(offset);
    const int32 length = static_cast<int32>(text.size());
    std::vector<StyleRun> inserted;
    if (runs && fStylable) {
        // Inserting 10 bytes at 20 with runs at 3 and 6 gives runs at 23 and 26; the first is
        // pulled back to 20 below, so that the leading bytes have a style too.
        for (const StyleRun& run : *runs) {
            if (run.offset < length)
                inserted.push_back({offset + std::max(run.offset, int32(0)), run.style});
        }
        std::stable_sort(inserted.begin(), inserted.end(),
                         [](const StyleRun& a, const StyleRun& b) { return a.offset < b.offset; });
    }
    if (inserted.empty())
        inserted.push_back({offset, StyleAt(offset > 0 ? offset - 1 : 0)});
    inserted.front().offset = offset;

    // The split compares offset with the old length, so it comes before fText grows. The runs from
    // index on then move right to make room.
    size_t index = offset < Length() ? SplitAt(offset) : fRuns.size();
    fText.insert(size_t(offset), text);
    for (size_t i = index; i < fRuns.size(); i++)
        fRuns[i].offset += length;
    fRuns.insert(fRuns.begin() + index, inserted.begin(), inserted.end());
    Normalize(index, index + inserted.size() - 1);
}

void TextModel::Adopt(std::string&& text) {
    if (Length() > 0)
        Remove(0, Length());
    // An empty model holds a single run at 0, which covers whatever text arrives, so the runs need
    // no change.
    fText = std::move(text);
}

void TextModel::Remove(int32 start, int32 end) {
    start = Clamp(start);
    end = Clamp(end);
    if (start >= end)
        return;
    // With runs A0 B4 C8 over 10 bytes, removing 2 to 6 splits them into A0 A2 B4 B6 C8, erases A2
    // and B4, and shifts the rest by 4 to A0 B2 C4. The split at end comes second and inserts
    // behind first, which stays valid.
    size_t first = SplitAt(start);
    size_t last = end < Length() ? SplitAt(end) : fRuns.size();
    TextStyle firstRemoved = fRuns[first].style;
    fRuns.erase(fRuns.begin() + first, fRuns.begin() + last);
    for (size_t i = first; i < fRuns.size(); i++)
        fRuns[i].offset -= end - start;
    fText.erase(size_t(start), size_t(end - start));
    if (fRuns.empty())
        fRuns.push_back({0, firstRemoved});
    Normalize(first, first);
}

bool TextModel::SetStyle(int32 start, int32 end, const BFont* font, uint32 mode,
                         const rgb_color* color) {
    if (!fStylable || Length() == 0) {
        start = 0;
        end = Length();
    }
    start = Clamp(start);
    end = Clamp(end);
    // Asking HasStyle before splitting leaves the runs untouched when nothing would change.
    if ((start >= end && Length() > 0) || HasStyle(start, end, font, mode, color))
        return false;
    size_t first = SplitAt(start);
    size_t last = end < Length() ? SplitAt(end) : fRuns.size();
    for (size_t i = first; i < last; i++) {
        if (font)
            fRuns[i].style.font = MergeFont(fRuns[i].style.font, *font, mode);
        if (color)
            fRuns[i].style.color = *color;
    }
    Normalize(first, last - 1);
    return true;
}

bool TextModel::SetStyle(const std::vector<std::pair<int32, int32>>& ranges, const BFont* font,
                         uint32 mode, const rgb_color* color) {
    if (!fStylable || Length() == 0)
        return !ranges.empty() && SetStyle(0, Length(), font, mode, color);
    auto changed = [&](TextStyle style) {
        if (font)
            style.font = MergeFont(style.font, *font, mode);
        if (color)
            style.color = *color;
        return style;
    };
    std::vector<StyleRun> runs;
    runs.reserve(fRuns.size() + 2 * ranges.size());
    // A run at the offset of the last one replaces it; one like the last is not needed.
    auto add = [&](int32 offset, const TextStyle& style) {
        if (!runs.empty() && runs.back().offset == offset)
            runs.pop_back();
        if (runs.empty() || !(runs.back().style == style))
            runs.push_back({offset, style});
    };
    // The runs are copied in order; original is the style the text had where the copy is.
    size_t next = 0;
    // This points into fRuns, which must not change before the swap at the end.
    const TextStyle* original = &fRuns.front().style;
    auto copyTo = [&](int32 offset, bool restyle) {
        for (; next < fRuns.size() && fRuns[next].offset < offset; next++) {
            original = &fRuns[next].style;
            add(fRuns[next].offset, restyle ? changed(*original) : *original);
        }
    };
    int32 done = 0;
    for (auto [start, end] : ranges) {
        // A range that overlaps the one before it is cut to begin where that one ended.
        start = std::max(Clamp(start), done);
        end = Clamp(end);
        if (start >= end)
            continue;
        // With start + 1 a run that begins at start is copied too, so original is the style in
        // force there; add then replaces that run.
        copyTo(start + 1, false);
        add(start, changed(*original));
        copyTo(end, true);
        // The old style resumes at end unless a run begins there anyway. In 20 bytes of style A,
        // the range 5 to 8 gives A at 0, the changed style at 5 and A at 8. If the next range
        // starts at 8, add drops that last A and the changed run simply goes on.
        if (end < Length() && !(next < fRuns.size() && fRuns[next].offset == end))
            add(end, *original);
        done = end;
    }
    copyTo(Length(), false);
    const bool same = std::equal(runs.begin(), runs.end(), fRuns.begin(), fRuns.end(),
                                 [](const StyleRun& a, const StyleRun& b) {
                                     return a.offset == b.offset && a.style == b.style;
                                 });
    if (same)
        return false;
    fRuns.swap(runs);
    return true;
}

bool TextModel::HasStyle(int32 start, int32 end, const BFont* font, uint32 mode,
                         const rgb_color* color) const {
    // The run holding start is checked even when the range is empty, so the waiting style of an
    // empty text is compared as well.
    for (size_t i = RunIndexAt(start); i < fRuns.size(); i++) {
        const TextStyle& style = fRuns[i].style;
        if ((font && !(MergeFont(style.font, *font, mode) == style.font)) ||
            (color && !(*color == style.color)))
            return false;
        if (i + 1 < fRuns.size() && fRuns[i + 1].offset >= end)
            break;
    }
    return true;
}

std::vector<StyleRun> TextModel::Runs(int32 start, int32 end) const {
    start = Clamp(start);
    end = Clamp(end);
    std::vector<StyleRun> runs;
    for (size_t i = RunIndexAt(start); i < fRuns.size(); i++) {
        // One run is returned even for an empty range, so the caller gets a style in that case
        // too.
        if (!runs.empty() && fRuns[i].offset >= end)
            break;
        runs.push_back({std::max(fRuns[i].offset, start), fRuns[i].style});
    }
    return runs;
}

} // namespace BPrivate
