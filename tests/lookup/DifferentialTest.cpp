// The engine's fast text algorithms against their literal versions, on tables of cases and on
// thousands of small random texts built from the pieces that matter: markers, tags, entities,
// braces and fragments of them.
#include <gtest/gtest.h>

#include <random>

#include "LiteralAlgorithms.h"
#include "SplitFixture.h"
#include "StdoutCapture.h"
#include "lookup/HtmlStripper.h"
#include "lookup/LinkConverter.h"

namespace {

// In the splitting test a round counts only once its reply has been compared, so skipped replies
// do not use up this number.
constexpr int kRounds = 3000;

// The array is taken by reference so that N is deduced from the table; a decayed pointer would
// lose the length that the modulo needs.
template <size_t N> const char* Pick(std::mt19937& random, const char* const (&choices)[N]) {
    return choices[random() % N];
}

template <size_t N>
BString Compose(std::mt19937& random, const char* const (&pieces)[N], int maxPieces) {
    BString text;
    // The added one makes maxPieces itself reachable and keeps zero possible: with 20 the text has
    // 0 to 20 pieces, so empty texts are tried as well.
    const int count = int(random() % (maxPieces + 1));
    for (int i = 0; i < count; i++)
        text << Pick(random, pieces);
    return text;
}

TEST(Differential, LinkConversion) {
    // These reach each way of reading a start marker: a wildcard in the middle, at the front, at
    // the end or twice, no wildcard, and NULL. With "x$wildx" the parts before and after the
    // wildcard are equal.
    const char* const starts[] = {
        "<a href=\"$wild\">",      "[[",   "<A $WILD>", "$wild>", "<a$wild", "x$wildx",
        "<a href=\"$wild\"$wild>", "NULL", "{$wild}",   "a"};
    const char* const ends[] = {"</a>", "]]", ">", "}", "{", "a", "NULL", "", "\">", "x"};
    const char* const pieces[] = {"<a href=\"", "\">",  "</a>", "<a ",  ">",     "[[",
                                  "]]",         "{",    "}",    "x",    "y",     "\"",
                                  "<A HREF=\"", "</A>", "a",    "null", "$wild", " "};
    // The fixed seed gives the same texts in every run, so a failure can be repeated. One more or
    // one less draw changes all the cases after it.
    std::mt19937 random(11);
    for (int round = 0; round < kRounds; round++) {
        const BString start = Pick(random, starts);
        const BString end = Pick(random, ends);
        const BString text = Compose(random, pieces, 20);
        BString fast = text;
        BString literal = text;
        LinkConverter(start, end).Convert(fast);
        LiteralConvertLinks(literal, start, end);
        ASSERT_EQ(fast, literal) << "text \"" << text.String() << "\" start \"" << start.String()
                                 << "\" end \"" << end.String() << "\"";
    }
}

TEST(Differential, HtmlStripping) {
    // Halves of entities stand beside whole ones so that decoding can build new ones: "&amp;"
    // followed by "lt;" becomes "&lt;" and then "<".
    const char* const pieces[] = {"<b>",  "</b>",   "<",      ">",      "<BR>",   "<br>",
                                  "<li>", "<LI x>", "&amp;",  "&lt;",   "&gt;",   "amp;",
                                  "lt;",  "&",      "&#146;", "&nbsp;", "&COPY;", "x",
                                  " ",    "\n",     "{",      "}",      "&quot",  "quot;"};
    std::mt19937 random(13);
    for (int round = 0; round < kRounds; round++) {
        const BString text = Compose(random, pieces, 20);
        BString fast = text;
        BString literal = text;
        HtmlStripper::Strip(fast);
        LiteralStripHtml(literal);
        ASSERT_EQ(fast, literal) << "text \"" << text.String() << "\"";
    }
}

TEST(Differential, DefinitionSplitting) {
    const char* const lists[][2] = {{"<ol>", "</ol>"}, {"150 ", "\n250 "}, {"[", "]"}};
    const char* const items[][2] = {
        {"<li>", "</li>"}, {"<li", "li>"}, {"151 ", "\r\n.\r"}, {"a", "b"}, {"<li>", ">"}};
    // The pairs include awkward ones. For "ref" and "ref" the end search begins at the start
    // marker and finds that same marker, so the reference length is 0 - 3 = -3. One NULL still
    // leaves references on, while "null" with "NULL" turns them off, because case is ignored.
    const char* const references[][2] = {{"NULL", "NULL"}, {"[", "]"},      {"(", ")"},
                                         {"[$word", "]"},  {"NULL", "]"},   {"ref", "ref"},
                                         {"(", "(("},      {"null", "NULL"}};
    // The second word itself contains the placeholder in capitals, so "[$word" grows again with
    // each item: "[x$WORDy", then "[xx$WORDyy". The empty word turns it into a plain "[".
    const char* const words[] = {"w", "x$WORDy", ""};
    const char* const pieces[] = {
        "<l",   "i>",   "</",      "[",          "]",    "(",     ")",     "x",    "w", "\r",
        "\n",   "<b>",  "&amp;",   "<a href=\"", "\">",  "</a>",  "$word", "ref",  "a", "b",
        "150 ", "151 ", "\r\n.\r", "\n250 ",     "<li>", "</li>", "<ol>",  "</ol>"};
    std::mt19937 random(17);
    int compared = 0;
    // Replies without an item are thrown away before the count goes up, so the loop draws until
    // the full number has been compared.
    while (compared < kRounds) {
        SplitSource source;
        const auto& list = lists[random() % 3];
        const auto& item = items[random() % 5];
        const auto& reference = references[random() % 8];
        source.listStart = list[0];
        source.listEnd = list[1];
        source.itemStart = item[0];
        source.itemEnd = item[1];
        source.referenceStart = reference[0];
        source.referenceEnd = reference[1];
        if (random() % 2 == 0) {
            source.http = "yes";
            source.linkStart = "<a href=\"$wild\">";
            source.linkEnd = "</a>";
        }
        const char* word = Pick(random, words);
        BString reply = Compose(random, pieces, 6);
        // About one reply in four gets no list start here, and the same holds for the list end
        // below, so the error returns are compared too.
        if (random() % 4 != 0)
            reply << source.listStart;
        reply << Compose(random, pieces, 20);
        if (random() % 4 != 0)
            reply << source.listEnd;
        reply << Compose(random, pieces, 4);
        // A lookup hands over only replies in which it counted an item.
        if (SourceLookup::CountOccurrences(reply, source.itemStart) == 0)
            continue;
        compared++;

        // The lambda gives the member function the same call shape as the literal function, so
        // both go through RunSplit with equal input.
        const SplitRun fast = RunSplit(source, word, reply, [](MemoryHost& host, BString text) {
            return host.SplitDefinitions(text);
        });
        const SplitRun literal = RunSplit(source, word, reply, LiteralSplitDefinitions);
        const std::string context = std::string("reply \"") + reply.String() + "\" items \"" +
                                    source.itemStart + "\" references \"" + source.referenceStart +
                                    "\" word \"" + word + "\"";
        // The printed lines and the host events are compared as well as the definitions, so
        // changing a message or the order of host calls in one version alone fails here.
        ASSERT_EQ(fast.result, literal.result) << context;
        ASSERT_EQ(fast.lastDefinition, literal.lastDefinition) << context;
        ASSERT_EQ(fast.slots, literal.slots) << context;
        ASSERT_EQ(fast.events, literal.events) << context;
        ASSERT_EQ(fast.printed, literal.printed) << context;
    }
}

} // namespace
