#include "TextLayout.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "PangoText.h"
#include "String.h"

namespace BPrivate {

namespace {

// Wrapped paragraphs longer than this are laid out in pieces (see the header).
const int32 kMaxPieceLength = 2048;
// How many lead-ins a guessed line start may try to meet the guess after it.
const int32 kLeadInAttempts = 16;
// How far past an offset a layout reaches to break the line there as the whole paragraph
// does: past the word that starts there.
const int32 kLookahead = 256;

float FromPango(int value) {
    return float(value) / PANGO_SCALE;
}

// The bytes as pango may see them (see ValidUTF8), with each carriage return, which pango
// would take for the end of a paragraph, shaped as a blank.
std::string ShapeableText(std::string_view bytes) {
    std::string text = ValidUTF8(bytes.data(), int32(bytes.size()));
    std::replace(text.begin(), text.end(), '\r', ' ');
    return text;
}

} // namespace

struct TextLayout::Line {
    int32 start; // relative to the block
    float top;   // relative to the block
    float height;
    float baseline; // relative to the line's top
    float x;
    PangoLayoutLine* line;
};

// The lines of a block, kept apart from it: most blocks of a long text are never laid out,
// and one without lines then costs a pointer rather than an empty list.
class TextLayout::LineList {
public:
    LineList& operator=(std::vector<Line>&& lines) {
        fLines = std::make_unique<std::vector<Line>>(std::move(lines));
        return *this;
    }
    size_t size() const { return fLines ? fLines->size() : 0; }
    Line* begin() { return fLines ? fLines->data() : nullptr; }
    Line* end() { return begin() + size(); }
    const Line* begin() const { return fLines ? fLines->data() : nullptr; }
    const Line* end() const { return begin() + size(); }
    const Line& operator[](size_t index) const { return (*fLines)[index]; }
    const Line& back() const { return fLines->back(); }
    void pop_back() { fLines->pop_back(); }
    void erase(Line* from, Line* to) {
        fLines->erase(fLines->begin() + (from - begin()), fLines->begin() + (to - begin()));
    }
    void clear() { fLines.reset(); }

private:
    std::unique_ptr<std::vector<Line>> fLines;
};

struct TextLayout::Block {
    int32 start;
    // The paragraph's end (its newline's offset, or the text's end), or for a piece of a
    // long paragraph the offset where the next piece starts.
    int32 end;
    std::unique_ptr<PangoLayout, LayoutDeleter> layout;
    LineList lines;
    // Exact once laid out, estimated before.
    float height = 0;
    // Set once the block is part of the laid-out prefix.
    int32 firstLine = 0;
};

void TextLayout::LayoutDeleter::operator()(PangoLayout* layout) const {
    TextLock lock;
    g_object_unref(layout);
}

// As the kit draws its other text, with whole-pixel metrics that keep lines on pixel rows.
TextLayout::TextLayout(const TextModel& model) : fModel(model) {
    TextLock lock;
    fContext = CreatePangoContext();
    Reset();
}

TextLayout::~TextLayout() {
    TextLock lock;
    fBlocks.clear();
    g_object_unref(fContext);
}

void TextLayout::SetWidth(float width) {
    width = std::max(width, 0.0f);
    if (width == fWidth)
        return;
    fWidth = width;
    Reset();
}

void TextLayout::Reset() {
    fEstimatedCharWidth = 0;
    fShownAnchor = -1;
    fBlocks = Paragraphs(0, fModel.Length());
    fPrefix = 0;
    fFreshFrom = 0;
    SumHeights();
}

std::vector<TextLayout::Block> TextLayout::Paragraphs(int32 start, int32 end) {
    std::vector<Block> blocks;
    const char* text = fModel.Text().data();
    // A long text has a block for every line: growing the vector would copy them all a few
    // times over and touch twice the memory.
    blocks.reserve(BPrivate::CountByte(std::string_view(text + start, size_t(end - start)), '\n') +
                   1);
    while (true) {
        const void* newline = std::memchr(text + start, '\n', size_t(end - start));
        int32 paragraphEnd = newline ? int32(static_cast<const char*>(newline) - text) : end;
        blocks.push_back(Block{start, paragraphEnd, nullptr, {}});
        blocks.back().height = Estimate(blocks.back());
        if (!newline)
            return blocks;
        start = paragraphEnd + 1;
    }
}

void TextLayout::SumHeights() {
    fHeights.Assign(fBlocks.size(), [this](size_t i) { return double(fBlocks[i].height); });
}

void TextLayout::SetHeight(size_t index, float height) {
    fHeights.Add(index, double(height) - double(fBlocks[index].height));
    fBlocks[index].height = height;
}

float TextLayout::Top(size_t index) const {
    return float(fHeights.Before(index));
}

bool TextLayout::IsParagraphEnd(const Block& block) const {
    return block.end >= fModel.Length() || fModel.ByteAt(block.end) == '\n';
}

std::pair<size_t, size_t> TextLayout::ParagraphBlocks(int32 start, int32 end) const {
    auto startsAfter = [](int32 value, const Block& block) { return value < block.start; };
    size_t first =
        std::upper_bound(fBlocks.begin(), fBlocks.end(), start, startsAfter) - fBlocks.begin();
    first = first > 0 ? first - 1 : 0;
    // Pieces of one paragraph follow each other without a newline between them.
    while (first > 0 && fBlocks[first - 1].end == fBlocks[first].start)
        first--;
    size_t last =
        std::upper_bound(fBlocks.begin(), fBlocks.end(), end, startsAfter) - fBlocks.begin();
    last = last > 0 ? last - 1 : 0;
    while (last + 1 < fBlocks.size() && fBlocks[last].end == fBlocks[last + 1].start)
        last++;
    return {first, last};
}

// New styles keep the paragraphs: each block is made anew where it is, as a new text's block,
// unless a paragraph was cut into pieces, which a new text would not have. The blocks from
// fFreshFrom on are as a new text's already: restyling the emphasis of a text of megabytes
// then costs only what was laid out of it.
void TextLayout::StylesChanged(int32 start, int32 end) {
    const auto [first, last] = ParagraphBlocks(start, end);
    const size_t touchedEnd = std::min(last + 1, fFreshFrom);
    for (size_t i = first; i < last && i < touchedEnd; i++) {
        if (fBlocks[i].end == fBlocks[i + 1].start) {
            TextChanged(start, end - start, end - start);
            return;
        }
    }
    for (size_t i = first; i < touchedEnd; i++) {
        Block& block = fBlocks[i];
        block.layout.reset();
        block.lines.clear();
        block.firstLine = 0;
        const float height = Estimate(block);
        if (height != block.height)
            SetHeight(i, height);
    }
    fPrefix = std::min(fPrefix, first);
    fShownAnchor = -1;
}

void TextLayout::TextChanged(int32 offset, int32 removed, int32 inserted) {
    const auto [first, last] = ParagraphBlocks(offset, offset + removed);
    const int32 delta = inserted - removed;
    std::vector<Block> replacement = Paragraphs(fBlocks[first].start, fBlocks[last].end + delta);
    for (size_t i = last + 1; delta != 0 && i < fBlocks.size(); i++) {
        fBlocks[i].start += delta;
        fBlocks[i].end += delta;
    }
    if (replacement.size() == last - first + 1) {
        // Restyling, or typing within a paragraph: the blocks stay where they are.
        for (size_t i = 0; i < replacement.size(); i++) {
            const float height = replacement[i].height;
            replacement[i].height = fBlocks[first + i].height;
            fBlocks[first + i] = std::move(replacement[i]);
            SetHeight(first + i, height);
        }
    } else if (first == 0 && last + 1 == fBlocks.size()) {
        // A new text: the blocks are all new.
        fBlocks = std::move(replacement);
        SumHeights();
        fFreshFrom = 0;
        fPrefix = 0;
        fShownAnchor = -1;
        return;
    } else {
        fBlocks.erase(fBlocks.begin() + first, fBlocks.begin() + last + 1);
        fBlocks.insert(fBlocks.begin() + first, std::make_move_iterator(replacement.begin()),
                       std::make_move_iterator(replacement.end()));
        SumHeights();
    }
    // An edit moves blocks about: none counts as new any more (edits are of short texts).
    fFreshFrom = std::max(fFreshFrom, fBlocks.size());
    fPrefix = std::min(fPrefix, first);
    fShownAnchor = -1;
}

PangoAttrList* TextLayout::StyleAttributes(int32 start, int32 end) const {
    PangoAttrList* attributes = pango_attr_list_new();
    const std::vector<StyleRun>& runs = fModel.AllRuns();
    for (size_t i = fModel.RunIndexAt(start); i < runs.size() && runs[i].offset < end; i++) {
        int32 runEnd = i + 1 < runs.size() ? runs[i + 1].offset : fModel.Length();
        PangoFontDescription* description = CreateFontDescription(runs[i].style.font);
        PangoAttribute* font = pango_attr_font_desc_new(description);
        pango_font_description_free(description);
        const rgb_color& color = runs[i].style.color;
        PangoAttribute* foreground =
            pango_attr_foreground_new(color.red * 257, color.green * 257, color.blue * 257);
        for (PangoAttribute* attribute : {font, foreground}) {
            attribute->start_index = guint(std::max(runs[i].offset, start) - start);
            attribute->end_index = guint(std::min(runEnd, end) - start);
            pango_attr_list_insert(attributes, attribute);
        }
    }
    return attributes;
}

std::vector<TextLayout::Line> TextLayout::Lines(PangoLayout* layout) {
    std::vector<Line> lines;
    PangoLayoutIter* iter = pango_layout_get_iter(layout);
    do {
        int y0 = 0, y1 = 0;
        pango_layout_iter_get_line_yrange(iter, &y0, &y1);
        PangoRectangle logical;
        pango_layout_iter_get_line_extents(iter, nullptr, &logical);
        PangoLayoutLine* line = pango_layout_iter_get_line_readonly(iter);
        lines.push_back({line->start_index, FromPango(y0), FromPango(y1 - y0),
                         FromPango(pango_layout_iter_get_baseline(iter) - y0), FromPango(logical.x),
                         line});
    } while (pango_layout_iter_next_line(iter));
    pango_layout_iter_free(iter);
    return lines;
}

PangoLayout* TextLayout::NewLayout(int32 start, int32 end) const {
    PangoLayout* layout = pango_layout_new(fContext);
    PangoFontDescription* base = CreateFontDescription(fModel.StyleAt(start).font);
    pango_layout_set_font_description(layout, base);
    pango_font_description_free(base);
    if (fWidth > 0) {
        pango_layout_set_width(layout, int(fWidth * PANGO_SCALE));
        pango_layout_set_wrap(layout, PANGO_WRAP_WORD_CHAR);
    }
    PangoAttrList* attributes = StyleAttributes(start, end);
    pango_layout_set_attributes(layout, attributes);
    pango_attr_list_unref(attributes);
    std::string text =
        ShapeableText(std::string_view(fModel.Text()).substr(size_t(start), size_t(end - start)));
    pango_layout_set_text(layout, text.data(), int(text.size()));
    return layout;
}

int32 TextLayout::CharacterStart(int32 offset) const {
    while (offset > 0 && offset < fModel.Length() && (fModel.ByteAt(offset) & 0xC0) == 0x80)
        offset--;
    return offset;
}

// A block that ends inside its paragraph is followed by one that starts at a guessed line
// start (see SplitFar). The block is laid out on past its end, and its end is kept when a
// line starts there; otherwise the blocks laid out from the guess are given up, and the block
// reaches as far as they did.
void TextLayout::LayOut(size_t index) {
    Block& block = fBlocks[index];
    if (block.layout)
        return;
    Touched(index);
    TextLock lock;
    const float bottom = Top(index) + block.height;
    const bool movesShown = MovesShownText(index);
    const bool piece = fWidth > 0 && block.end - block.start > kMaxPieceLength;
    const bool guessedEnd = !piece && !IsParagraphEnd(block);
    int32 layoutEnd = block.end;
    if (piece) {
        layoutEnd = CharacterStart(block.start + kMaxPieceLength);
    } else if (guessedEnd) {
        const int32 limit = CharacterStart(std::min(block.end + kLookahead, fModel.Length()));
        const char* text = fModel.Text().data();
        const void* newline = std::memchr(text + block.end, '\n', size_t(limit - block.end));
        layoutEnd = newline ? int32(static_cast<const char*>(newline) - text) : limit;
    }
    block.layout.reset(NewLayout(block.start, layoutEnd));
    block.lines = Lines(block.layout.get());

    if (guessedEnd) {
        auto at = std::find_if(block.lines.begin(), block.lines.end(), [&](const Line& line) {
            return block.start + line.start >= block.end;
        });
        if (at == block.lines.end() || block.start + at->start != block.end) {
            GiveUpGuess(index);
            LayOut(index);
            return;
        }
        block.lines.erase(at, block.lines.end());
    }
    if (piece) {
        // The last line may be cut short by the piece's end: it starts the next piece.
        int32 cut = layoutEnd;
        if (block.lines.size() > 1) {
            cut = block.start + block.lines.back().start;
            block.lines.pop_back();
        }
        const int32 end = block.end;
        block.end = cut;
        Block rest{cut, end, nullptr, {}};
        rest.height = Estimate(rest);
        fBlocks.insert(fBlocks.begin() + index + 1, std::move(rest));
        Inserted(index + 1);
    }
    Block& laidOut = fBlocks[index];
    const Line& lastLine = laidOut.lines.back();
    const float height = lastLine.top + lastLine.height;
    if (piece) {
        laidOut.height = height;
        SumHeights();
    } else {
        SetHeight(index, height);
    }
    if (movesShown) {
        // The block's old end: after the rest of a piece, if it was cut into one.
        const float moved = float(fHeights.Before(index + (piece ? 2 : 1))) - bottom;
        fShownTop += moved;
        fShownShift += moved;
    }
}

void TextLayout::GiveUpGuess(size_t index) {
    // The blocks laid out from the guess run on to the first block that is not laid out (the
    // rest before the next guess), or to the paragraph's end.
    size_t last = index + 1;
    while (last + 1 < fBlocks.size() && fBlocks[last].layout && !IsParagraphEnd(fBlocks[last]))
        last++;
    Block& block = fBlocks[index];
    block.layout.reset();
    block.lines.clear();
    block.end = fBlocks[last].end;
    // The heights stay as they were, so nothing after the blocks moves.
    block.height = float(fHeights.Before(last + 1) - fHeights.Before(index));
    fBlocks.erase(fBlocks.begin() + index + 1, fBlocks.begin() + last + 1);
    SumHeights();
    fGuessesGivenUp++;
}

// The last line start at or before offset in lines laid out from a kilobyte of lead-in (see the
// header). Just before a guessed line start the lead-in moves until its lines also start one
// there, so that lines guessed from both meet without a seam: text that repeats itself (a
// sentence, a run of one letter) may otherwise keep its lines broken at other places from
// different lead-ins. Moving the lead-in by the distance from its last line start before the
// guess to the guess moves such lines onto it; every other try starts a little further back,
// for other breaks.
int32 TextLayout::GuessLineStart(const Block& block, int32 offset) const {
    TextLock lock;
    const bool beforeGuess = !IsParagraphEnd(block) && block.end - offset < kMaxPieceLength;
    const int32 to = CharacterStart(beforeGuess ? std::min(block.end + kLookahead, fModel.Length())
                                                : std::min(offset + kLookahead, block.end));
    const int32 leadIn = offset - kMaxPieceLength / 2;
    int32 from = CharacterStart(leadIn);
    int32 first = -1;
    for (int32 attempt = 0; attempt < (beforeGuess ? kLeadInAttempts : 1); attempt++) {
        std::unique_ptr<PangoLayout, LayoutDeleter> layout(NewLayout(from, to));
        int32 guess = from;
        int32 lastBeforeGuess = from;
        for (const Line& line : Lines(layout.get())) {
            const int32 start = from + line.start;
            if (start <= offset)
                guess = start;
            if (start <= block.end)
                lastBeforeGuess = start;
        }
        if (!beforeGuess || lastBeforeGuess == block.end)
            return guess;
        if (first < 0)
            first = guess;
        from = CharacterStart(attempt % 2 == 0 ? from + block.end - lastBeforeGuess
                                               : leadIn - (attempt + 1) / 2 * 41);
    }
    return first;
}

void TextLayout::SplitFar(size_t index, int32 offset) {
    Block& block = fBlocks[index];
    if (block.layout || fWidth <= 0 || offset - block.start <= 2 * kMaxPieceLength)
        return;
    const int32 guess = GuessLineStart(block, offset);
    if (guess <= block.start || guess >= block.end)
        return;
    // The estimate is shared out by length, so that nothing after the block moves.
    const float share = float(double(guess - block.start) / double(block.end - block.start));
    Block after{guess, block.end, nullptr, {}};
    after.height = block.height * (1 - share);
    block.end = guess;
    block.height *= share;
    Touched(index);
    fBlocks.insert(fBlocks.begin() + index + 1, std::move(after));
    Inserted(index + 1);
    SumHeights();
}

void TextLayout::Touched(size_t index) {
    fFreshFrom = std::max(fFreshFrom, index + 1);
}

void TextLayout::Inserted(size_t index) {
    if (index < fFreshFrom)
        fFreshFrom++;
    Touched(index);
}

bool TextLayout::MovesShownText(size_t index) const {
    const Block& block = fBlocks[index];
    return Top(index) + block.height <= fShownTop ||
           (fShownAnchor >= 0 && block.start < fShownAnchor);
}

int32 TextLayout::FirstLaidOutShown() const {
    const float bottom = fShownTop + fShownHeight;
    for (size_t i = fHeights.IndexAt(std::max(fShownTop, 0.0f));
         i < fBlocks.size() && Top(i) < bottom; i++) {
        if (fBlocks[i].layout)
            return fBlocks[i].start;
    }
    return -1;
}

float TextLayout::Show(float top, float height) {
    fShownTop = top;
    fShownHeight = height;
    fShownAnchor = FirstLaidOutShown();
    while (true) {
        const size_t first =
            std::min(fHeights.IndexAt(std::max(fShownTop, 0.0f)), fBlocks.size() - 1);
        size_t index = first;
        while (index < fBlocks.size() && fBlocks[index].layout &&
               Top(index) < fShownTop + fShownHeight)
            index++;
        if (index == fBlocks.size() || Top(index) >= fShownTop + fShownHeight)
            break;
        // The block at the top is entered where the view starts; a block that starts in the
        // view is laid out from its start.
        if (index == first)
            BlockAtY(fShownTop);
        else
            LayOut(index);
    }
    fShownAnchor = FirstLaidOutShown();
    fShownShift = 0;
    return fShownTop;
}

bool TextLayout::ExtendPrefix() {
    if (fPrefix >= fBlocks.size())
        return false;
    LayOut(fPrefix);
    Block& block = fBlocks[fPrefix];
    if (fPrefix > 0) {
        const Block& previous = fBlocks[fPrefix - 1];
        block.firstLine = previous.firstLine + int32(previous.lines.size());
    } else {
        block.firstLine = 0;
    }
    fPrefix++;
    return true;
}

size_t TextLayout::BlockAtLine(int32 line) {
    while (fPrefix == 0 ||
           fBlocks[fPrefix - 1].firstLine + int32(fBlocks[fPrefix - 1].lines.size()) <= line) {
        if (!ExtendPrefix())
            break;
    }
    auto after = std::upper_bound(fBlocks.begin(), fBlocks.begin() + fPrefix, line,
                                  [](int32 value, const Block& b) { return value < b.firstLine; });
    return std::max(after - fBlocks.begin() - 1, std::ptrdiff_t(0));
}

// A block found by position is laid out, which may change its height (or cut it into pieces)
// and with it where the blocks after it lie, but not where it starts: so the search is made
// again until it ends at a laid-out block. Far into a long block, the block is first cut
// where the position falls, by the share of its estimated height.
size_t TextLayout::BlockAtY(float y) {
    while (true) {
        size_t index = std::min(fHeights.IndexAt(std::max(y, 0.0f)), fBlocks.size() - 1);
        const Block& block = fBlocks[index];
        if (block.layout)
            return index;
        const double share = std::clamp(double(y - Top(index)) / block.height, 0.0, 1.0);
        SplitFar(index, block.start + int32(share * (block.end - block.start)));
        LayOut(std::min(fHeights.IndexAt(std::max(y, 0.0f)), fBlocks.size() - 1));
    }
}

size_t TextLayout::BlockAtOffset(int32 offset) {
    auto find = [&] {
        auto after = std::upper_bound(fBlocks.begin(), fBlocks.end(), offset,
                                      [](int32 value, const Block& b) { return value < b.start; });
        return size_t(std::max(after - fBlocks.begin() - 1, std::ptrdiff_t(0)));
    };
    while (true) {
        const size_t index = find();
        if (fBlocks[index].layout)
            return index;
        SplitFar(index, offset);
        LayOut(find());
    }
}

size_t TextLayout::LineInBlockAtY(const Block& block, float y) const {
    auto after = std::upper_bound(block.lines.begin(), block.lines.end(), y,
                                  [](float value, const Line& line) { return value < line.top; });
    return std::max(after - block.lines.begin() - 1, std::ptrdiff_t(0));
}

size_t TextLayout::LineInBlockAtOffset(const Block& block, int32 offset) const {
    auto after = std::upper_bound(block.lines.begin(), block.lines.end(), offset - block.start,
                                  [](int32 value, const Line& line) { return value < line.start; });
    return std::max(after - block.lines.begin() - 1, std::ptrdiff_t(0));
}

int32 TextLayout::LineEndInBlock(const Block& block, size_t line) const {
    return line + 1 < block.lines.size() ? block.start + block.lines[line + 1].start : block.end;
}

int32 TextLayout::CountLines() {
    while (ExtendPrefix()) {
    }
    const Block& last = fBlocks.back();
    return last.firstLine + int32(last.lines.size());
}

// Laying out the blocks before the one asked about may cut them into pieces, moving its index:
// so the prefix grows until it holds the block, found again after each step.
int32 TextLayout::LineAt(int32 offset) {
    offset = std::clamp(offset, int32(0), fModel.Length());
    while (fPrefix < fBlocks.size() && fBlocks[fPrefix].start <= offset)
        ExtendPrefix();
    const Block& block = fBlocks[BlockAtOffset(offset)];
    return block.firstLine + int32(LineInBlockAtOffset(block, offset));
}

int32 TextLayout::LineAt(float y) {
    size_t index = BlockAtY(y);
    while (index >= fPrefix) {
        ExtendPrefix();
        index = BlockAtY(y);
    }
    return fBlocks[index].firstLine + int32(LineInBlockAtY(fBlocks[index], y - Top(index)));
}

int32 TextLayout::LineStart(int32 line) {
    const Block& block = fBlocks[BlockAtLine(line)];
    size_t index = size_t(std::clamp(line - block.firstLine, 0, int32(block.lines.size()) - 1));
    return block.start + block.lines[index].start;
}

int32 TextLayout::LineEnd(int32 line) {
    const Block& block = fBlocks[BlockAtLine(line)];
    size_t index = size_t(std::clamp(line - block.firstLine, 0, int32(block.lines.size()) - 1));
    return LineEndInBlock(block, index);
}

float TextLayout::LineTop(int32 line) {
    const size_t blockIndex = BlockAtLine(line);
    const Block& block = fBlocks[blockIndex];
    size_t index = size_t(std::clamp(line - block.firstLine, 0, int32(block.lines.size()) - 1));
    return Top(blockIndex) + block.lines[index].top;
}

float TextLayout::LineHeight(int32 line) {
    const Block& block = fBlocks[BlockAtLine(line)];
    size_t index = size_t(std::clamp(line - block.firstLine, 0, int32(block.lines.size()) - 1));
    return block.lines[index].height;
}

int32 TextLayout::LineStartAt(int32 offset) {
    offset = std::clamp(offset, int32(0), fModel.Length());
    const Block& block = fBlocks[BlockAtOffset(offset)];
    return block.start + block.lines[LineInBlockAtOffset(block, offset)].start;
}

int32 TextLayout::LineEndAt(int32 offset) {
    offset = std::clamp(offset, int32(0), fModel.Length());
    const Block& block = fBlocks[BlockAtOffset(offset)];
    return LineEndInBlock(block, LineInBlockAtOffset(block, offset));
}

// Walks from block to block, each found by an offset in it, since laying one out may cut it
// into pieces and so move the indices of the blocks after it. A guessed line start given up on
// the way changes the lines walked over, so the walk starts again.
bool TextLayout::LineAway(int32 offset, int32 lines, float* top, float* height) {
    offset = std::clamp(offset, int32(0), fModel.Length());
    const uint32 givenUp = fGuessesGivenUp;
    size_t index = BlockAtOffset(offset);
    for (int32 target = int32(LineInBlockAtOffset(fBlocks[index], offset)) + lines;;) {
        if (fGuessesGivenUp != givenUp)
            return LineAway(offset, lines, top, height);
        const Block& block = fBlocks[index];
        if (target >= int32(block.lines.size())) {
            if (index + 1 == fBlocks.size())
                return false;
            target -= int32(block.lines.size());
            index = BlockAtOffset(fBlocks[index + 1].start);
        } else if (target < 0) {
            if (block.start == 0)
                return false;
            index = BlockAtOffset(block.start - 1);
            target += int32(fBlocks[index].lines.size());
        } else {
            *top = Top(index) + block.lines[size_t(target)].top;
            *height = block.lines[size_t(target)].height;
            return true;
        }
    }
}

float TextLayout::Height() {
    while (ExtendPrefix()) {
    }
    return float(fHeights.Total());
}

float TextLayout::Estimate(const Block& block) {
    if (fEstimatedCharWidth <= 0) {
        TextLock lock;
        const char sample[] = "the quick brown fox jumps over the lazy dog";
        PangoLayout* layout = pango_layout_new(fContext);
        PangoFontDescription* description = CreateFontDescription(fModel.StyleAt(0).font);
        pango_layout_set_font_description(layout, description);
        pango_font_description_free(description);
        pango_layout_set_text(layout, sample, -1);
        int width = 0, height = 0;
        pango_layout_get_size(layout, &width, &height);
        g_object_unref(layout);
        fEstimatedCharWidth = std::max(FromPango(width) / float(sizeof(sample) - 1), 1.0f);
        fEstimatedLineHeight = FromPango(height);
    }
    float lines = 1;
    if (fWidth > 0)
        lines = std::max(1.0f,
                         std::ceil(float(block.end - block.start) * fEstimatedCharWidth / fWidth));
    return lines * fEstimatedLineHeight;
}

float TextLayout::EstimatedHeight() {
    if (fPrefix == 0)
        ExtendPrefix();
    return float(fHeights.Total());
}

int32 TextLayout::OffsetAt(BPoint point) {
    if (point.y < 0)
        return 0;
    const size_t blockIndex = BlockAtY(point.y);
    const Block& block = fBlocks[blockIndex];
    const float top = Top(blockIndex);
    if (point.y >= top + block.height)
        return fModel.Length();
    size_t lineIndex = LineInBlockAtY(block, point.y - top);
    const Line& line = block.lines[lineIndex];
    TextLock lock;
    int index = 0, trailing = 0;
    pango_layout_line_x_to_index(line.line, int((point.x - line.x) * PANGO_SCALE), &index,
                                 &trailing);
    const char* text = pango_layout_get_text(block.layout.get());
    const char* position = text + index;
    for (; trailing > 0; trailing--)
        position = g_utf8_next_char(position);

    const int32 lineStart = line.start;
    const int32 lineEnd = LineEndInBlock(block, lineIndex) - block.start;
    int32 offset = std::clamp(int32(position - text), lineStart, lineEnd);
    const bool lastLineOfParagraph = lineIndex + 1 == block.lines.size() && IsParagraphEnd(block);
    if (!lastLineOfParagraph && offset == lineEnd && lineEnd > lineStart) {
        // Past the end of a wrapped line: stay on it rather than jump to the next one.
        offset = int32(g_utf8_prev_char(text + lineEnd) - text);
    }
    return block.start + offset;
}

BPoint TextLayout::PointAt(int32 offset, float* height) {
    offset = std::clamp(offset, int32(0), fModel.Length());
    const size_t blockIndex = BlockAtOffset(offset);
    const Block& block = fBlocks[blockIndex];
    const Line& line = block.lines[LineInBlockAtOffset(block, offset)];
    const char* text = pango_layout_get_text(block.layout.get());
    int32 index = offset - block.start;
    while (index > line.start && (text[index] & 0xC0) == 0x80)
        index--;
    int x = 0;
    TextLock lock;
    pango_layout_line_index_to_x(line.line, index, FALSE, &x);
    if (height)
        *height = line.height;
    return BPoint(line.x + FromPango(x), Top(blockIndex) + line.top);
}

void TextLayout::DrawSelection(cairo_t* cr, const Block& block, float top, size_t lineIndex,
                               int32 selectionStart, int32 selectionEnd,
                               rgb_color highlight) const {
    const Line& line = block.lines[lineIndex];
    int32 start = std::max(selectionStart, block.start + line.start);
    int32 end = std::min(selectionEnd, LineEndInBlock(block, lineIndex));
    if (start >= end)
        return;
    int* ranges = nullptr;
    int count = 0;
    pango_layout_line_get_x_ranges(line.line, start - block.start, end - block.start, &ranges,
                                   &count);
    const float lineTop = top + line.top;
    for (int i = 0; i < count; i++) {
        cairo_rectangle(cr, FromPango(ranges[2 * i]), lineTop,
                        FromPango(ranges[2 * i + 1] - ranges[2 * i]), line.height);
    }
    cairo_set_source_rgb(cr, highlight.red / 255.0, highlight.green / 255.0,
                         highlight.blue / 255.0);
    cairo_fill(cr);
    g_free(ranges);
}

void TextLayout::Draw(cairo_t* cr, float top, float bottom, int32 selectionStart,
                      int32 selectionEnd, rgb_color highlight) {
    TextLock lock;
    // Only what is shown is laid out: blocks before and after keep their estimates.
    for (size_t b = BlockAtY(top); b < fBlocks.size(); b++) {
        LayOut(b);
        const Block& block = fBlocks[b];
        const float blockTop = Top(b);
        if (blockTop > bottom)
            break;
        for (size_t i = 0; i < block.lines.size(); i++) {
            const Line& line = block.lines[i];
            float lineTop = blockTop + line.top;
            if (lineTop > bottom)
                break;
            if (lineTop + line.height < top)
                continue;
            if (selectionStart < selectionEnd)
                DrawSelection(cr, block, blockTop, i, selectionStart, selectionEnd, highlight);
            cairo_set_source_rgb(cr, 0, 0, 0);
            cairo_move_to(cr, line.x, lineTop + line.baseline);
            pango_cairo_show_layout_line(cr, line.line);
        }
    }
}

} // namespace BPrivate
