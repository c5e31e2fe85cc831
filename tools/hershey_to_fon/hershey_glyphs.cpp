/*
 * Turns the text of a .jhf font into glyphs made of margins and pen strokes. parseJhf runs one
 * RecordReader over the whole text, and numberField and coordinate decode the characters it hands
 * out, so the position only moves forward. A record has to be read in order: number, pair count,
 * margins, points. The first bad record ends the parse, and the caller gets an error and no
 * glyphs.
 */
#include "tools/hershey_to_fon/hershey_glyphs.h"

#include <cctype>

namespace miravelt::hershey {

namespace {

// Reads a record's characters, stepping over line breaks inside it.
class RecordReader {
  public:
    explicit RecordReader(std::string_view text) : text_(text) {}

    // Moves past line breaks before it tests, so blank lines after the last record don't start
    // another one.
    bool atEnd() {
        while (at_ < text_.size() && (text_[at_] == '\n' || text_[at_] == '\r')) ++at_;
        return at_ >= text_.size();
    }
    std::optional<char> next() {
        if (atEnd()) return std::nullopt;
        return text_[at_++];
    }
    // Whatever else stands on the record's last line is ignored.
    void skipRestOfLine() {
        while (at_ < text_.size() && text_[at_] != '\n') ++at_;
    }

  private:
    std::string_view text_;
    std::size_t at_ = 0;
};

// Takes leading spaces but none after a digit: with width 5, "  699" gives 699, while "69  9" or
// five spaces give nullopt.
std::optional<int> numberField(RecordReader& in, int width) {
    int value = 0;
    bool digits = false;
    for (int k = 0; k < width; ++k) {
        const auto c = in.next();
        if (!c) return std::nullopt;
        if (*c == ' ' && !digits) continue;
        if (!std::isdigit(static_cast<unsigned char>(*c))) return std::nullopt;
        value = value * 10 + (*c - '0');
        digits = true;
    }
    if (!digits) return std::nullopt;
    return value;
}

// The accepted range runs from -50 for a space to 44 for a tilde; "M" gives -5.
std::optional<int> coordinate(char c) {
    if (c < ' ' || c > '~') return std::nullopt;
    return c - 'R';
}

} // namespace

ParsedGlyphs parseJhf(std::string_view text) {
    ParsedGlyphs parsed;
    RecordReader in(text);
    while (!in.atEnd()) {
        const std::string where = "record " + std::to_string(parsed.glyphs.size() + 1);
        auto fail = [&](const std::string& why) {
            parsed.glyphs.clear();
            parsed.error = where + ": " + why;
            return parsed;
        };
        if (!numberField(in, 5)) return fail("no glyph number in columns 1 to 5");
        const auto pairs = numberField(in, 3);
        if (!pairs || *pairs < 1) return fail("no pair count in columns 6 to 8");

        HersheyGlyph glyph;
        bool penUp = true;
        for (int k = 0; k < *pairs; ++k) {
            const auto a = in.next();
            const auto b = in.next();
            if (!a || !b) return fail("the file ends inside the record");
            // The first pair holds the margins, so " R" there means left -50 and right 0, not a
            // pen lift.
            if (k > 0 && *a == ' ' && *b == 'R') {
                penUp = true;
                continue;
            }
            const auto x = coordinate(*a);
            const auto y = coordinate(*b);
            if (!x || !y) return fail("a coordinate is not a printable character");
            if (k == 0) {
                glyph.left = *x;
                glyph.right = *y;
                continue;
            }
            // A stroke is added with its first point, not at the lift, so repeated or trailing
            // lifts leave no empty strokes.
            if (penUp) glyph.strokes.emplace_back();
            glyph.strokes.back().push_back({*x, *y});
            penUp = false;
        }
        in.skipRestOfLine();
        parsed.glyphs.push_back(std::move(glyph));
    }
    return parsed;
}

} // namespace miravelt::hershey
