// TextLayout: lines, positions and drawing of a TextModel's text, with pango.
//
// Shaping a long text in one pango layout takes seconds, so the text is cut into blocks, one
// per paragraph, and each block is laid out only when a question reaches it: drawing any
// screen of a long text lays out the paragraphs it shows and nothing else. Wrapped paragraphs
// longer than a few kilobytes are laid out in pieces that end at a line start, so a single
// huge paragraph is no slower. A block that is not laid out has an estimated height, and a
// block lies below the heights, exact or estimated, of the blocks before it (kept in a tree of
// sums, so that finding the block at a height or the top of a block takes logarithmic time):
// a question by position or offset lays out only the block it finds. Line numbers are exact:
// a question by line lays out every block before the line.
//
// Coordinates are those of the text: (0, 0) is the left top of the first line. Offsets are
// the model's byte offsets; a byte that is not valid UTF-8 is shaped as one placeholder
// character, so offsets stay aligned.
#pragma once

#include <memory>
#include <string>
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
    void StylesChanged(int32 start, int32 end) { TextChanged(start, end - start, end - start); }

    int32 CountLines();
    // The line showing offset: an offset where a line wraps belongs to the line it starts.
    int32 LineAt(int32 offset);
    int32 LineAt(float y);
    int32 LineStart(int32 line);
    // The offset after the last byte of the line (its newline is not part of it).
    int32 LineEnd(int32 line);
    float LineTop(int32 line);
    float LineHeight(int32 line);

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
    struct Block;
    struct LayoutDeleter {
        void operator()(PangoLayout* layout) const;
    };

    // The paragraphs of [start, end) as blocks with estimated heights.
    std::vector<Block> Paragraphs(int32 start, int32 end);
    void SumHeights();
    void SetHeight(size_t index, float height);
    float Top(size_t index) const;
    bool IsParagraphEnd(const Block& block) const;
    // The style runs over [start, end) as pango attributes, relative to start.
    PangoAttrList* StyleAttributes(int32 start, int32 end) const;
    static std::vector<Line> Lines(PangoLayout* layout);
    void LayOut(size_t index);
    bool ExtendPrefix();
    size_t BlockAtLine(int32 line);
    size_t BlockAtY(float y);
    size_t BlockAtOffset(int32 offset);
    // Lays out the blocks up to index, so that its first line is known; returns index.
    size_t CountLinesThrough(size_t index);
    size_t LineInBlockAtY(const Block& block, float y) const;
    size_t LineInBlockAtOffset(const Block& block, int32 offset) const;
    int32 LineEndInBlock(const Block& block, size_t line) const;
    float Estimate(const Block& block);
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
    // Average character width and line height for estimates; measured when first needed.
    float fEstimatedCharWidth = 0;
    float fEstimatedLineHeight = 0;
};

} // namespace BPrivate
