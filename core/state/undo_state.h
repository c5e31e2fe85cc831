#pragma once
#include <array>
#include <cstdint>
#include <vector>

namespace miravelt {

enum class UndoStateKind : uint8_t { Off = 0, On = 1, Unavailable = 0xFF };

struct UndoSnapshotState {
    UndoStateKind state = UndoStateKind::Unavailable;
    // One block a plane: a spare row, then the 300 saved rows.
    std::array<std::vector<uint8_t>, 3> buffer{};
};

} // namespace miravelt
