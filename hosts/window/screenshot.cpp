/*
 * Checks the picture's size, picks an unused name from the local time and passes both to the PNG
 * writer; any failure comes back as an empty result.
 */
#include "hosts/window/screenshot.h"

#include "platform/host/png_writer.h"

#include <string>
#include <system_error>

namespace miravelt {

std::filesystem::path freeScreenshotPath(const std::filesystem::path& folder, std::time_t when) {
    std::tm local{};
    localtime_r(&when, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    const std::string base = std::string("miravelt-") + stamp;
    std::error_code ignored;
    std::filesystem::path path = folder / (base + ".png");
    // The stamp counts whole seconds, so a second picture within one second gets -2. A failed
    // lookup counts as not existing, which ends the loop without throwing.
    for (int n = 2; std::filesystem::exists(path, ignored); ++n)
        path = folder / (base + "-" + std::to_string(n) + ".png");
    return path;
}

std::optional<std::filesystem::path> saveScreenshot(const std::filesystem::path& folder,
                                                    std::span<const uint32_t> pixels, int width, int height) {
    // Signs are tested first, since a negative side cast to size_t would become huge; widening
    // before multiplying avoids int overflow.
    if (width <= 0 || height <= 0 ||
        pixels.size() < static_cast<std::size_t>(width) * static_cast<std::size_t>(height))
        return std::nullopt;
    const std::filesystem::path path = freeScreenshotPath(folder, std::time(nullptr));
    std::string error;
    if (!writePng(path, pixels, width, height, error)) return std::nullopt;
    return path;
}

} // namespace miravelt
