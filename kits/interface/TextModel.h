// TextModel: the bytes of a text view and their style runs, kept apart from layout and drawing
// so that editing and styling can be reasoned about (and tested) on their own.
//
// Offsets are byte offsets into the text as stored; nothing here looks at UTF-8.
// The runs always cover the whole text: the first starts at 0, each lasts until the next, no
// run is empty and no two neighbours have the same style. An empty text keeps one run, the
// style that text inserted into it will get.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "Font.h"
#include "GraphicsDefs.h"

namespace BPrivate {

struct TextStyle {
    BFont font;
    rgb_color color;

    bool operator==(const TextStyle& other) const {
        return font == other.font && color == other.color;
    }
};

struct StyleRun {
    int32 offset;
    TextStyle style;
};

class TextModel {
public:
    explicit TextModel(const TextStyle& initialStyle);

    const std::string& Text() const { return fText; }
    int32 Length() const { return static_cast<int32>(fText.size()); }
    // The byte at offset, 0 outside the text.
    char ByteAt(int32 offset) const;
    // The offsets of the characters after and before offset (clamped to the text). A byte
    // that is not part of a valid UTF-8 character counts as a character of its own.
    int32 NextCharacter(int32 offset) const;
    int32 PreviousCharacter(int32 offset) const;

    // A model that is not stylable keeps one style for the whole text.
    void SetStylable(bool stylable);
    bool IsStylable() const { return fStylable; }

    // Inserts text at offset (clamped to the text). Runs, with offsets relative to the
    // inserted text, style it; without runs (or when not stylable) it takes the style of the
    // byte before offset, or of the first byte when inserted at the start.
    void Insert(int32 offset, std::string_view text, const std::vector<StyleRun>* runs);
    // Takes text over as the whole text of an empty model, in the style that text inserted
    // into it gets.
    void Adopt(std::string&& text);
    // Removes the bytes from start to end (clamped). Removing everything keeps the style of
    // the first removed byte for what is inserted next.
    void Remove(int32 start, int32 end);

    // Changes the attributes of font that mode names (B_FONT_SIZE...) and, when color is not
    // null, the colour, over the bytes from start to end. On an empty text it changes the
    // style of what will be inserted; when not stylable it changes the whole text. False when
    // every byte had that style already, and nothing changed.
    bool SetStyle(int32 start, int32 end, const BFont* font, uint32 mode, const rgb_color* color);
    // The same over many ranges (start, end), in order and apart, in one pass over the runs:
    // the emphasis of every occurrence of a word in a text of megabytes.
    bool SetStyle(const std::vector<std::pair<int32, int32>>& ranges, const BFont* font,
                  uint32 mode, const rgb_color* color);

    // The style of the byte at offset (clamped to the text).
    const TextStyle& StyleAt(int32 offset) const;
    // The runs that cover start to end, the first beginning at start; offsets are absolute.
    std::vector<StyleRun> Runs(int32 start, int32 end) const;
    // Index in AllRuns() of the run holding offset.
    size_t RunIndexAt(int32 offset) const;
    const std::vector<StyleRun>& AllRuns() const { return fRuns; }

private:
    int32 Clamp(int32 offset) const;
    // Makes a run begin at offset (inside the text) and returns its index.
    size_t SplitAt(int32 offset);
    void Normalize(size_t first, size_t last);
    // Whether the runs over the bytes from start to end have that style already.
    bool HasStyle(int32 start, int32 end, const BFont* font, uint32 mode,
                  const rgb_color* color) const;

    std::string fText;
    std::vector<StyleRun> fRuns;
    bool fStylable = false;
};

// The length of the valid UTF-8 character that starts at `at`, or 0 when the bytes there are
// not one (a stray continuation byte, an overlong form, a surrogate, a cut sequence): the
// rules by which ValidUTF8 (PangoText.h) replaces bytes, so the caret steps over what is
// drawn as one character.
int32 CharacterLength(std::string_view text, size_t at);

// The font that results from applying the attributes of `font` named by mode to `base`.
BFont MergeFont(const BFont& base, const BFont& font, uint32 mode);

} // namespace BPrivate
