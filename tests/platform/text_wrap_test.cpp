/*
 * Tests three things: how text is wrapped into lines for a given width, font and metrics; how a
 * line is laid into a fixed-length line buffer; and how a line longer than that buffer is cut into
 * pieces. Widths are in twips. With the recording metrics a size-10 character is 100 wide, so most
 * cases read as counts of characters. Each table case carries its own label, which is streamed
 * into a failed expectation so the failing case is named.
 */
#include <gtest/gtest.h>

#include "platform/recording_printer.h"
#include "platform/text_wrap.h"

using namespace wb;
using namespace std::string_literals;

namespace {

// With the recording metrics at size 10 every character is 100 twips wide, so a
// width of 1000 holds ten characters.
const RecordingMetrics metrics;
const Font font{"Arial", 10, false, false};

// The default width of 1000 holds exactly ten characters of the size-10 font, which every case in
// the first table assumes.
std::vector<std::string> wrap(const std::string& text, double width = 1000) {
    return wrapTextLines(text, width, font, metrics);
}

using Lines = std::vector<std::string>;

}  // namespace

TEST(TextWrap, BreaksAsAMultiLineBoxDoes) {
    struct Case {
        const char* what;
        std::string text;
        Lines expected;
    };
    const std::vector<Case> cases = {
        {"empty text is one line", "", {""}},
        {"short text", "Oil change", {"Oil change"}},
        {"exactly the width fits", "abcdefghij", {"abcdefghij"}},
        {"wrap at a blank, blank kept on the first line", "Replaced the battery",
         {"Replaced ", "the ", "battery"}},
        {"several words per line", "a bb ccc dd e ff", {"a bb ccc ", "dd e ff"}},
        {"blanks hang past the width", "abcdefghij    k", {"abcdefghij    ", "k"}},
        {"long word broken", "abcdefghijklmnopqrstuvwxy", {"abcdefghij", "klmnopqrst", "uvwxy"}},
        {"long word after a short one", "ab abcdefghijkl", {"ab ", "abcdefghij", "kl"}},
        {"CRLF kept", "one\r\ntwo", {"one", "two"}},
        {"LF kept", "one\ntwo", {"one", "two"}},
        {"empty hard lines", "a\r\n\r\nb", {"a", "", "b"}},
        {"trailing break gives an empty last line", "a\r\n", {"a", ""}},
        {"only a break", "\r\n", {"", ""}},
        {"hard line wrapped further", "short\r\nthis is longer text",
         {"short", "this is ", "longer ", "text"}},
        {"lone CR is an ordinary character", "a\rb", {"a\rb"}},
        {"a wrapped line, then a hard one", "Weighed as received\r\nNo fuel", {"Weighed as ", "received", "No fuel"}},
    };
    // The label goes into the failure message, so a broken case is named rather than shown only as
    // two vectors.
    for (const Case& c : cases) EXPECT_EQ(wrap(c.text), c.expected) << c.what;
}

TEST(TextWrap, AWidthNarrowerThanOneCharacterStillMakesProgress) {
    EXPECT_EQ(wrap("abc", 50), (Lines{"a", "b", "c"}));
    // At width zero each line still takes one character, and a blank still hangs after "b" instead
    // of starting a line, so the loop always ends.
    EXPECT_EQ(wrap("ab cd", 0), (Lines{"a", "b ", "c", "d"}));
}

TEST(TextWrap, WidthIsMeasuredInTheGivenFont) {
    Font big{"Arial", 20, true, false};  // 200 twips a character
    // Bold size 20 makes each character 200 wide: 1000 holds five, so the seven characters of "aaa
    // bbb" break. At 1400 all seven fit.
    EXPECT_EQ(wrapTextLines("aaa bbb", 1000, big, metrics), (Lines{"aaa ", "bbb"}));
    EXPECT_EQ(wrapTextLines("aaa bbb", 1400, big, metrics), (Lines{"aaa bbb"}));
}

TEST(TextWrap, LineBuffer) {
    // The size word comes first, low byte first; the line overwrites it.
    EXPECT_EQ(fillLineBuffer("", 4), std::string("\x04\x00  ", 4));
    EXPECT_EQ(fillLineBuffer("x", 4), std::string("x\x00  ", 4));
    // A line longer than the buffer is cut to the buffer length, and nothing of the size word
    // remains.
    EXPECT_EQ(fillLineBuffer("abcdef", 4), "abcd");
    std::string big = fillLineBuffer("ab", 300);
    ASSERT_EQ(big.size(), 300u);
    EXPECT_EQ(big.substr(0, 2), "ab");
    // Past the line, the buffer is filled with blanks.
    EXPECT_EQ(big.substr(2), std::string(298, ' '));
    // 300 is 0x012C, so the size word reads 0x2C then 0x01, the low byte first.
    EXPECT_EQ(fillLineBuffer("", 300).substr(0, 2), std::string("\x2C\x01", 2));
    // A buffer length of 1 is refused with RuntimeError, as bufferPieces refuses it below.
    EXPECT_THROW(fillLineBuffer("a", 1), RuntimeError);
}

// Widths, breaks and buffer lengths count characters, never bytes, and no
// line or buffer ends inside a character.
TEST(TextWrap, CharactersBeyondAsciiCountOnce) {
    EXPECT_EQ(wrap("Oil ‘topped’ — 2 € ✓"), (Lines{"Oil ", "‘topped’ — ", "2 € ✓"}));
    EXPECT_EQ(wrap("ÆØÅæøåÇçÉéŁł"), (Lines{"ÆØÅæøåÇçÉé", "Łł"}));
    // Each euro sign is one character of width 100, so a width of 150 holds only one per line,
    // whatever its byte length.
    EXPECT_EQ(wrap("€€€", 150), (Lines{"€", "€", "€"}));
    EXPECT_EQ(fillLineBuffer("Ærø Air", 3), "Ærø");
    EXPECT_EQ(fillLineBuffer("é", 4), "é\x00  "s);
    EXPECT_EQ(fillLineBuffer("", 200).substr(0, 3), "È\x00"s);  // the size word as two characters
    // Five two-byte characters cut to four characters give eight bytes, not a cut after four
    // bytes.
    EXPECT_EQ(fillLineBuffer("ŁŁŁŁŁ", 4), "ŁŁŁŁ");
}

// A line longer than the line buffer prints in pieces, each on a line of its
// own: nothing of it is lost but the blanks that hang at its end.
TEST(TextWrap, ALineLongerThanTheBufferGoesOnInPieces) {
    struct Case {
        const char* what;
        std::string line;
        int bufferLen;
        Lines expected;
    };
    const std::vector<Case> cases = {
        {"empty line", "", 4, {""}},
        {"fits", "abcd", 4, {"abcd"}},
        {"one word cut at the buffer", "abcdefghij", 4, {"abcd", "efgh", "ij"}},
        {"broken before the word the buffer cuts", "ab cdef gh", 6, {"ab ", "cdef ", "gh"}},
        {"a word starting just past the buffer", "abc  defg", 5, {"abc  ", "defg"}},
        {"a word longer than the buffer after a short one", "ab cdefghij", 4, {"ab ", "cdef", "ghij"}},
        {"blanks at the end hang past the buffer", "abc       ", 4, {"abc "}},
        {"blanks past the buffer before a word go on", "ab" + std::string(6, ' ') + "c", 4,
         {"ab  ", "    ", "c"}},
        {"leading blanks", "  abcdef", 4, {"  ", "abcd", "ef"}},
        {"characters, not bytes", "ŁŁŁŁŁ ÆØ", 3, {"ŁŁŁ", "ŁŁ ", "ÆØ"}},
    };
    for (const Case& c : cases) EXPECT_EQ(bufferPieces(c.line, c.bufferLen), c.expected) << c.what;

    const std::string prose = "Removed the King KX-155 nav/com and re-weighed the aircraft on scales";
    std::string joined;
    // The pieces of prose are ASCII, so a byte size of at most 20 is also a count of at most 20
    // characters.
    for (const std::string& piece : bufferPieces(prose, 20)) {
        EXPECT_LE(piece.size(), 20u);
        joined += piece;
    }
    // The prose has no blanks at its end, so joining the pieces must give back every character.
    EXPECT_EQ(joined, prose);
    EXPECT_THROW(bufferPieces("a", 1), RuntimeError);
}
