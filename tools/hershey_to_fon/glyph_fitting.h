#pragma once
// Fits Hershey glyphs to the 16 x 10 cell of a font file: baseline at y 0,
// capitals 10 high, each glyph centred on its own width (from margin to
// margin, or across its strokes where the margins leave it none), rounded to
// whole units and reduced to at most 63 strokes.

#include "draw/font_file.h"
#include "tools/hershey_to_fon/hershey_glyphs.h"

#include <optional>
#include <string>
#include <vector>

namespace miravelt::hershey {

struct FitSettings {
    // Cell units per Hershey unit upwards: capitals 21 high become 10.
    double scaleY = 10.0 / 21.0;
    // A pixel is 9/5 as high as it is wide, so a glyph keeps its shape on the
    // screen with 9/5 as many units across as up.
    double pixelAspect = 9.0 / 5.0;
    // A glyph whose Hershey width (from margin to margin) would not fit the
    // cell at that scale is narrowed to fit it.
    double cellWidth = 16.0;
    // How far, in cell units, the simplified strokes may stray from the
    // glyph's curves before rounding; raised step by step for a glyph that
    // would otherwise need more than 63 strokes.
    double tolerance = 0.3;
};

struct FittedGlyph {
    GlyphStrokes strokes;
    double toleranceUsed = 0;
};

FittedGlyph fitGlyph(const HersheyGlyph& glyph, const FitSettings& settings = {});

struct FittedFont {
    FontGlyphs glyphs;
    std::vector<double> tolerances; // per glyph, for the report
    std::optional<std::string> error;
};

// Glyph 0 of the Hershey file is the space and has no slot; glyphs 1 to 94
// are "!" to "~". A file with fewer glyphs leaves the rest empty.
FittedFont fitFont(const std::vector<HersheyGlyph>& glyphs, const FitSettings& settings = {});

} // namespace miravelt::hershey
