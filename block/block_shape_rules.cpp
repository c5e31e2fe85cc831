#include "block/block_shape_rules.h"

#include <algorithm>

namespace miravelt {

namespace {
int16_t toCoordinate(int v) { return static_cast<int16_t>(std::clamp(v, -32768, 32767)); }
} // namespace

EvenBlock keepEvenSize(Point anchor, Point& cursor) {
    if (cursor.y > anchor.y) cursor.y = anchor.y;
    cursor.y = toCoordinate(anchor.y - ((anchor.y - cursor.y) | 1));
    if (cursor.x < anchor.x) cursor.x = anchor.x;
    cursor.x = toCoordinate(anchor.x + ((cursor.x - anchor.x) | 1));
    const int a = (cursor.x - anchor.x + 1) / 2, b = (anchor.y - cursor.y + 1) / 2;
    return {a, b, {toCoordinate(anchor.x + a), toCoordinate(cursor.y + b)}};
}

void keepSquare(Point anchor, Point& cursor) {
    if (cursor.y > anchor.y) cursor.y = anchor.y;
    cursor.x = toCoordinate(anchor.x + (anchor.y - cursor.y));
}

} // namespace miravelt
