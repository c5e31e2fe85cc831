/*
 * Decodes a PNG through libpng so that tests can compare it pixel by pixel. readPng asks libpng to
 * bring any colour type to 8-bit RGB, then packs the rows one after another into a PngImage, whose
 * at finds a pixel by column and row. A file that cannot be opened or decoded gives nullopt.
 */
#pragma once
// Reads a PNG back for the tests: its size, its pixels as 0xRRGGBB, and its pHYs.

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <png.h>
#include <vector>

namespace miravelt::test {

struct PngImage {
    int width = 0;
    int height = 0;
    std::vector<uint32_t> pixels; // row by row
    uint32_t pixelsPerMetreX = 0;
    uint32_t pixelsPerMetreY = 0;
    uint32_t at(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
};

inline std::optional<PngImage> readPng(const std::filesystem::path& path) {
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) return std::nullopt;
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    PngImage image;
    std::vector<uint8_t> row;
    // libpng reports an error by jumping back here, so a broken file ends in this branch.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        std::fclose(file);
        return std::nullopt;
    }
    png_init_io(png, file);
    png_read_info(png, info);
    png_set_expand(png);
    png_set_gray_to_rgb(png);
    png_set_strip_16(png);
    png_set_strip_alpha(png);
    // Must follow the conversions requested above: png_get_rowbytes then counts the converted row,
    // three bytes a pixel.
    png_read_update_info(png, info);
    image.width = static_cast<int>(png_get_image_width(png, info));
    image.height = static_cast<int>(png_get_image_height(png, info));
    int unit = 0;
    // Without a pHYs chunk both densities keep their 0.
    png_get_pHYs(png, info, &image.pixelsPerMetreX, &image.pixelsPerMetreY, &unit);
    row.resize(png_get_rowbytes(png, info));
    for (int y = 0; y < image.height; ++y) {
        png_read_row(png, row.data(), nullptr);
        for (int x = 0; x < image.width; ++x)
            image.pixels.push_back(
                static_cast<uint32_t>(row[3 * x] << 16 | row[3 * x + 1] << 8 | row[3 * x + 2]));
    }
    png_destroy_read_struct(&png, &info, nullptr);
    std::fclose(file);
    return image;
}

} // namespace miravelt::test
