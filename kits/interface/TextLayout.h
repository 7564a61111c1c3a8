// TextLayout: lines, positions and drawing of a TextModel's text, with pango.
//
// Shaping a long text in one pango layout takes seconds, so the text is cut into blocks, one
// per paragraph, and each block is laid out only when a question reaches it: drawing any
// screen of a long text lays out the paragraphs it shows and nothing else. Wrapped paragraphs
// longer than a few kilobytes are laid out in pieces that end at a line start. A question far
// into a long paragraph does not lay out all of it before: the paragraph is cut at a line
// start guessed from a kilobyte of lead-in (lines laid out from anywhere soon break where the
// paragraph's lines break), and the guess is checked when the piece before it is laid out;
// a wrong one is given up, and the lines after it are laid out again from there. A block that is
// not laid out has an estimated height, and a block lies below the heights, exact or estimated, of
// the blocks before it (kept in a tree of sums, so that finding the block at a height or the top of
// a block takes logarithmic time): a question by position or offset lays out only the block it
// finds, and so does a question about the line showing an offset or the lines near it. Line numbers
// are exact: a question by line number lays out every block before the line.
//
// A view shows the text from a top (see Show). When a block above that top, or one before the
// first laid-out text that the view shows, gets its real height in place of the estimate, the
// top moves by the difference: the text shown stays where it is.
//
// Coordinates are those of the text: (0, 0) is the left top of the first line. Offsets are
// the model's byte offsets; a byte that is not valid UTF-8 is shaped as one placeholder
// character, so offsets stay aligned.
#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "GraphicsDefs.h"
#include "Point.h"
#include "PrefixSums.h"
#include "TextModel.h"

typedef struct _cairo cairo_t;
typedef struct _PangoContext PangoContext;
typedef struct _PangoLayout PangoLayout;
typedef struct _PangoLayoutLine PangoLayoutLine;
typedef struct _PangoAttrList PangoAttrList;

namespace BPrivate {

class TextLayout {
public:
    explicit TextLayout(const TextModel& model);
    ~TextLayout();
    TextLayout(const TextLayout&) = delete;
    TextLayout& operator=(const TextLayout&) = delete;

    // Lines wrap at width pixels; at 0 or less they do not wrap.
    void SetWidth(float width);
    float Width() const { return fWidth; }

    // The whole text changed.
    void Reset();
    // The bytes [offset, offset + removed) of the previous text are now `inserted` bytes.
    void TextChanged(int32 offset, int32 removed, int32 inserted);
    void StylesChanged(int32 start, int32 end);

    int32 CountLines();
    // The line showing offset: an offset where a line wraps belongs to the line it starts.
    int32 LineAt(int32 offset);
    int32 LineAt(float y);
    int32 LineStart(int32 line);
    // The offset after the last byte of the line (its newline is not part of it).
    int32 LineEnd(int32 line);
    float LineTop(int32 line);
    float LineHeight(int32 line);

    // The first offset of the line showing offset, and the offset after its last byte.
    int32 LineStartAt(int32 offset);
    int32 LineEndAt(int32 offset);
    // The top and height of the line `lines` lines below the line showing offset (above it
    // for a negative count); false when that is past the first or the last line.
    bool LineAway(int32 offset, int32 lines, float* top, float* height);

    // Lays out what a view of height shows from top and returns the top that keeps the text
    // it showed where it was (see the header).
    float Show(float top, float height);
    // How far the shown top has moved since the last Show, as blocks above it were laid out.
    float ShownShift() const { return fShownShift; }

    // The height of all lines; lays out the whole text.
    float Height();
    // The height with the paragraphs not laid out yet estimated; cheap.
    float EstimatedHeight();

    // The offset nearest to point; 0 above the first line, the text length below the last.
    int32 OffsetAt(BPoint point);
    // The left top of the caret at offset, and the height of its line.
    BPoint PointAt(int32 offset, float* height = nullptr);

    // Draws the lines that meet [top, bottom] with the selection highlighted.
    void Draw(cairo_t* cr, float top, float bottom, int32 selectionStart, int32 selectionEnd,
              rgb_color highlight);

private:
    struct Line;
    class LineList;
    struct Block;
    struct LayoutDeleter {
        void operator()(PangoLayout* layout) const;
    };

    // The paragraphs of [start, end) as blocks with estimated heights.
    std::vector<Block> Paragraphs(int32 start, int32 end);
    // The indices of the first and the last block of the paragraphs that hold the bytes from
    // start to end, every piece of them included.
    std::pair<size_t, size_t> ParagraphBlocks(int32 start, int32 end) const;
    void SumHeights();
    void SetHeight(size_t index, float height);
    float Top(size_t index) const;
    bool IsParagraphEnd(const Block& block) const;
    // The style runs over [start, end) as pango attributes, relative to start.
    PangoAttrList* StyleAttributes(int32 start, int32 end) const;
    static std::vector<Line> Lines(PangoLayout* layout);
    PangoLayout* NewLayout(int32 start, int32 end) const;
    // The offset, or the start of the character it falls in.
    int32 CharacterStart(int32 offset) const;
    void LayOut(size_t index);
    // The line start guessed after the block at index was wrong: the block takes over the
    // blocks laid out from it, not laid out itself.
    void GiveUpGuess(size_t index);
    // Cuts a long block that is not laid out at a guessed line start near offset, when offset
    // lies far into it, so that the text there is laid out without what comes before it.
    void SplitFar(size_t index, int32 offset);
    int32 GuessLineStart(const Block& block, int32 offset) const;
    bool ExtendPrefix();
    size_t BlockAtLine(int32 line);
    size_t BlockAtY(float y);
    size_t BlockAtOffset(int32 offset);
    size_t LineInBlockAtY(const Block& block, float y) const;
    size_t LineInBlockAtOffset(const Block& block, int32 offset) const;
    int32 LineEndInBlock(const Block& block, size_t line) const;
    float Estimate(const Block& block);
    // The block at index is laid out, or its height is no longer its estimate; a block was
    // inserted at index.
    void Touched(size_t index);
    void Inserted(size_t index);
    // Whether laying out the block at index moves the text that the view shows: the block
    // lies above the view, or before the laid-out text it showed.
    bool MovesShownText(size_t index) const;
    // The start of the first laid-out block that the view shows, -1 for none.
    int32 FirstLaidOutShown() const;
    void DrawSelection(cairo_t* cr, const Block& block, float top, size_t line,
                       int32 selectionStart, int32 selectionEnd, rgb_color highlight) const;

    const TextModel& fModel;
    PangoContext* fContext = nullptr;
    float fWidth = 0;
    std::vector<Block> fBlocks;
    // The blocks' heights, for their tops.
    PrefixSums fHeights;
    // Blocks before this index are laid out and have their first line set.
    size_t fPrefix = 0;
    // The blocks from this index on are as Paragraphs made them: not laid out, not pieces,
    // their heights estimates.
    size_t fFreshFrom = 0;
    // Average character width and line height for estimates; measured when first needed.
    float fEstimatedCharWidth = 0;
    float fEstimatedLineHeight = 0;
    // The view's top and height as last shown, and how far the top has moved since.
    float fShownTop = 0;
    float fShownHeight = 0;
    float fShownShift = 0;
    // The start of the first laid-out block the view showed when last shown, -1 for none.
    int32 fShownAnchor = -1;
    // Counts the guessed line starts given up (see LayOut).
    uint32 fGuessesGivenUp = 0;
};

} // namespace BPrivate
