/*
 * Turns the text of a Hershey font into the bytes of a font file, in memory or from disk to disk.
 * Both public functions go through fitted, which parses the text and fits the glyphs, and then
 * encode the result. Failures travel as an empty optional with the reason in error.
 * convertFontFile adds the file handling around this and sums up the strokes in a line of text.
 */
#include "tools/hershey_to_fon/font_conversion.h"

#include <algorithm>
#include <fstream>
#include <sstream>

namespace miravelt::hershey {

namespace {

// The largest .jhf file of the package has about 60 KB.
constexpr std::uintmax_t MaxJhfBytes = 4u << 20;

// Stops at the first stage that fails, so the callers encode only a font whose error is unset.
std::optional<FittedFont> fitted(std::string_view jhfText, std::string& error, const FitSettings& settings) {
    const ParsedGlyphs parsed = parseJhf(jhfText);
    if (parsed.error) {
        error = *parsed.error;
        return std::nullopt;
    }
    if (parsed.glyphs.empty()) {
        error = "no glyphs";
        return std::nullopt;
    }
    FittedFont font = fitFont(parsed.glyphs, settings);
    if (font.error) {
        error = *font.error;
        return std::nullopt;
    }
    return font;
}

} // namespace

std::optional<std::vector<uint8_t>> convertJhf(std::string_view jhfText, std::string& error,
                                               const FitSettings& settings) {
    const auto font = fitted(jhfText, error, settings);
    if (!font) return std::nullopt;
    return encodeFontFile(font->glyphs);
}

std::optional<std::string> convertFontFile(const std::filesystem::path& jhf, const std::filesystem::path& fon,
                                           std::string& error) {
    std::error_code ec;
    // Also catches a missing file, through ec. The limit matters because the whole file is read
    // into memory; exactly 4 MB still passes.
    const auto size = std::filesystem::file_size(jhf, ec);
    if (ec || size > MaxJhfBytes) {
        error = jhf.string() + (ec ? ": " + ec.message() : ": larger than 4 MB");
        return std::nullopt;
    }
    std::ifstream in(jhf, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    // An empty file gets past this test, since inserting nothing marks text as failed and not in;
    // fitted then refuses it with "no glyphs".
    if (!in) {
        error = jhf.string() + ": cannot be read";
        return std::nullopt;
    }
    const auto font = fitted(text.str(), error, {});
    if (!font) {
        error = jhf.string() + ": " + error;
        return std::nullopt;
    }
    const std::vector<uint8_t> bytes = encodeFontFile(font->glyphs);

    // Written beside the target and renamed over it, so that a failed run
    // leaves any older file as it was.
    const auto temporary = std::filesystem::path(fon).concat(".part");
    {
        // The scope closes the file before the rename below.
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        // Flushing here brings out a write error, such as a full disk, that buffering would
        // otherwise hide until the stream closes.
        if (!out.flush()) {
            std::filesystem::remove(temporary, ec);
            error = fon.string() + ": cannot be written";
            return std::nullopt;
        }
    }
    std::filesystem::rename(temporary, fon, ec);
    if (ec) {
        std::filesystem::remove(temporary, ec);
        error = fon.string() + ": " + ec.message();
        return std::nullopt;
    }

    // The report gives the coarsest tolerance of the font: 0.3, the default, means that no glyph
    // needed more than the first step, and 0 that there was no glyph after the space.
    std::size_t strokes = 0, most = 0;
    double tolerance = 0;
    for (std::size_t i = 0; i < font->glyphs.size(); ++i) {
        strokes += font->glyphs[i].size();
        most = std::max(most, font->glyphs[i].size());
    }
    for (double t : font->tolerances) tolerance = std::max(tolerance, t);
    std::ostringstream line;
    line << bytes.size() << " bytes, " << strokes << " strokes, at most " << most
         << " a glyph, tolerance up to " << tolerance;
    return line.str();
}

} // namespace miravelt::hershey
