#pragma once
// An image laid one for one into a place of another without pixman, for the
// WebAssembly builds: the pixels image_resampler gives when no scaling is
// asked (Resampling::OneForOne, or a place of the image's own size), the
// same to the bit, transparency laid over the background as pixman's OVER
// rounds it.

#include "platform/host/image_resampler.h"

namespace miravelt {

// True when the request scales nothing, so that resampleOneForOne can do it.
bool scalesNothing(const ResampleRequest& request);

// The target as resampleImage makes it, for a request that scales nothing;
// nothing and a message for a request it refuses.
std::optional<std::vector<uint32_t>> resampleOneForOne(const ResampleRequest& request, std::string& error);

} // namespace miravelt
