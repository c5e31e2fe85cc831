#pragma once
// Where the menu strip is and the picture of its icon bar.

#include <array>
#include <cstdint>

namespace miravelt {

enum class StripPositionKind : uint16_t { BottomShown = 0, TopShown = 2, BottomHidden = 4, TopHidden = 6 };

inline constexpr int IconBarRows = 22;
inline constexpr int IconBarPlaneBytes = IconBarRows * 92; // 2,024

struct StripState {
    StripPositionKind stripPosition = StripPositionKind::BottomHidden;
    // Three plane images, blue, red, green, in the plane row layout.
    std::array<uint8_t, 3 * IconBarPlaneBytes> iconBarImage{};
};

} // namespace miravelt
