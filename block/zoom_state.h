/*
 * Holds one flag for Zoom's pixel edit, false at first.
 */
#pragma once

namespace miravelt {

struct ZoomState {
    bool pixelEditInProgress = false;
};

} // namespace miravelt
