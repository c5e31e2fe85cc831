// savePicture and loadPicture of a noise picture and of a blank one, beside
// libpng writing and reading the same picture as an 8-bit indexed PNG file.
// The files lie on a tmpfs (/dev/shm when there is one), so that the time is
// the program's and not the disk's: flushing a file to the disk is free there.

#include "app/command_table.h"
#include "core/context.h"
#include "display/pixel.h"
#include "files/picture_file.h"
#include "platform/host/posix_folder.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <png.h>
#include <random>
#include <unistd.h>

namespace {

using namespace miravelt;

// The process id in the name keeps two runs at the same time out of each other's files. Asked with
// an error code, is_directory answers false instead of throwing where there is no /dev/shm, and
// the system's temporary folder is taken.
std::filesystem::path benchFolder() {
    std::error_code ec;
    const std::filesystem::path shm = "/dev/shm";
    const auto base = std::filesystem::is_directory(shm, ec) ? shm : std::filesystem::temp_directory_path();
    const auto folder = base / ("miravelt-bench-" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    return folder;
}

// Drive C becomes the bench folder itself, so a picture saved under a bare name can be found there
// by its path and measured.
MachineConfig configFor(const std::filesystem::path& folder) {
    MachineConfig config;
    config.drives[DriveC] = openPosixFolder(folder);
    return config;
}

// The two ends for a compressor: random bytes hardly shrink, while a picture of one colour shrinks
// to very little.
enum class Content { Noise, Blank };

// The order of the members matters: the machine is built from the folder, and the context from the
// machine. Keep one of these alive at a time, since all in a process share one folder name and the
// first to go removes it with everything in it.
struct PictureBench {
    std::filesystem::path folder = benchFolder();
    Machine machine{configFor(folder)};
    Context ctx{machine, programCommands()};
    std::vector<uint8_t> indices; // the same picture, a byte a pixel

    explicit PictureBench(Content content) {
        ctx.blockBuffer.bytes.assign(BlockBufferBytes, 0);
        // A fixed seed gives the same noise in every run, so times and file sizes can be compared.
        std::mt19937 random(1);
        if (content == Content::Noise)
            for (Plane p : AllPlanes)
                for (uint8_t& b : machine.display.planeBytes(p).first(CanvasBytes))
                    b = static_cast<uint8_t>(random());
        // Row by row with x running fastest, so that row y starts at y * CanvasWidth, where the
        // PNG functions look for it.
        for (int y = 0; y < CanvasHeight; ++y)
            for (int x = 0; x < CanvasWidth; ++x) indices.push_back(pixelColor(machine.display, x, y));
    }
    ~PictureBench() {
        // The error code keeps remove_all from throwing out of the destructor.
        std::error_code ec;
        std::filesystem::remove_all(folder, ec);
    }
    std::string png() const { return (folder / "picture.png").string(); }
};

void savePictures(benchmark::State& state, Content content) {
    PictureBench bench(content);
    for (auto _ : state) savePicture(bench.ctx, "PICTURE.PIC");
    if (bench.ctx.machine.files.criticalErrorFlag) state.SkipWithError("the save failed");
    state.counters["bytes"] = static_cast<double>(std::filesystem::file_size(bench.folder / "PICTURE.PIC"));
}

void loadPictures(benchmark::State& state, Content content) {
    PictureBench bench(content);
    // Saved once before the loop, so only the loading is timed.
    savePicture(bench.ctx, "PICTURE.PIC");
    for (auto _ : state)
        if (loadPicture(bench.ctx, "PICTURE.PIC", LoadMode::Replace) != FileRead::Done)
            state.SkipWithError("the load failed");
}

bool writePng(const std::string& path, const std::vector<uint8_t>& indices) {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    // A libpng call that fails below jumps back here with a nonzero value, and both structs and
    // the file are released. The jump runs no destructors, so keep objects that need one out of
    // the code after this point.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        std::fclose(file);
        return false;
    }
    png_init_io(png, file);
    png_set_IHDR(png, info, CanvasWidth, CanvasHeight, 8, PNG_COLOR_TYPE_PALETTE, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    // Bit 1 of the colour is red, bit 2 green and bit 0 blue: colour 6 has bits 1 and 2 set and
    // gives 255, 255, 0, which is yellow.
    png_color palette[8];
    for (int c = 0; c < 8; ++c)
        palette[c] = {static_cast<png_byte>(c & 2 ? 255 : 0), static_cast<png_byte>(c & 4 ? 255 : 0),
                      static_cast<png_byte>(c & 1 ? 255 : 0)};
    png_set_PLTE(png, info, palette, 8);
    png_write_info(png, info);
    for (int y = 0; y < CanvasHeight; ++y)
        png_write_row(png, indices.data() + static_cast<std::size_t>(y) * CanvasWidth);
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    // Closing writes out what stdio still buffers, so a failed write may show up only here.
    return std::fclose(file) == 0;
}

// The vector must already hold CanvasWidth * CanvasHeight bytes: rows go straight into it, and the
// size in the file's header is not compared with the canvas.
bool readPng(const std::string& path, std::vector<uint8_t>& indices) {
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) return false;
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        std::fclose(file);
        return false;
    }
    png_init_io(png, file);
    png_read_info(png, info);
    for (int y = 0; y < CanvasHeight; ++y)
        png_read_row(png, indices.data() + static_cast<std::size_t>(y) * CanvasWidth, nullptr);
    png_read_end(png, nullptr);
    png_destroy_read_struct(&png, &info, nullptr);
    std::fclose(file);
    return true;
}

void libpngWrites(benchmark::State& state, Content content) {
    PictureBench bench(content);
    for (auto _ : state)
        if (!writePng(bench.png(), bench.indices)) state.SkipWithError("libpng could not write");
    state.counters["bytes"] = static_cast<double>(std::filesystem::file_size(bench.png()));
}

void libpngReads(benchmark::State& state, Content content) {
    PictureBench bench(content);
    writePng(bench.png(), bench.indices);
    std::vector<uint8_t> indices(bench.indices.size());
    for (auto _ : state)
        if (!readPng(bench.png(), indices)) state.SkipWithError("libpng could not read");
    // Compared after the loop, outside the timing. No conversion is asked of libpng, so the rows
    // come back as the palette indices that were written.
    if (indices != bench.indices) state.SkipWithError("libpng read another picture");
}

BENCHMARK_CAPTURE(savePictures, noise, Content::Noise)
    ->Name("BM_SavePicture/noise")
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(savePictures, blank, Content::Blank)
    ->Name("BM_SavePicture/blank")
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(libpngWrites, noise, Content::Noise)
    ->Name("BM_LibpngWrite/noise")
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(libpngWrites, blank, Content::Blank)
    ->Name("BM_LibpngWrite/blank")
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(loadPictures, noise, Content::Noise)
    ->Name("BM_LoadPicture/noise")
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(loadPictures, blank, Content::Blank)
    ->Name("BM_LoadPicture/blank")
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(libpngReads, noise, Content::Noise)
    ->Name("BM_LibpngRead/noise")
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(libpngReads, blank, Content::Blank)
    ->Name("BM_LibpngRead/blank")
    ->Unit(benchmark::kMicrosecond);

} // namespace
