// image_resampler's service in the WebAssembly builds, which have no pixman:
// an image laid one for one (one_for_one), the same pixels as pixman's;
// scaling is refused with a message.

#include "platform/host/image_resampler.h"
#include "platform/host/web/one_for_one.h"

namespace miravelt {

std::optional<std::vector<uint32_t>> resampleImage(const ResampleRequest& request, std::string& error) {
    return resampleOneForOne(request, error);
}

} // namespace miravelt
