#pragma once
// The rows of the screen scaler on AVX2 (screen_scaler.cpp calls them only
// where the processor has it, and keeps the plain loops that give the same
// pixels for every other machine): eight view pixels at a time taken from a
// screen row through a group's lanes, and two view rows blended.

#include <cstdint>

namespace miravelt {

// Eight view columns, 8g to 8g + 7, as the screen pixels they show: lane i
// shows pixel a + aLane[i], blended with b + bLane[i] by weight[i] / 256.
// `inReach` where every lane lies within eight pixels of a and of b (the view
// is at least as wide as the screen); `blends` where any weight is not 0.
struct ColumnGroup {
    uint16_t a = 0;
    uint16_t b = 0;
    uint8_t aLane[8] = {};
    uint8_t bLane[8] = {};
    uint16_t weight[8] = {};
    bool inReach = false;
    bool blends = false;
};

#if defined(__x86_64__) || defined(__i386__)
#define MIRAVELT_SCALER_AVX2 1
// The eight pixels of one group from a screen row (whose pixels a to a + 7
// and b to b + 7 must lie inside it), into out[0] to out[7].
void scaleGroupAvx2(const uint32_t* screenRow, const ColumnGroup& group, uint32_t* out);
// out[x] = a[x] blended with b[x] by weight / 256 (1 to 255), eight pixels
// at a time: returns how many of the n it did (the rest are fewer than eight).
int blendRowsAvx2(uint32_t* out, const uint32_t* a, const uint32_t* b, int n, uint32_t weight);
#endif

} // namespace miravelt
