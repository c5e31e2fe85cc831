// What the page's script calls: one PageApp for the page, made by
// miravelt_new and handed back in every call. Results that are bytes stay in
// the app until the next call that makes some (miravelt_result, miravelt_result_size).

#include "hosts/browser/js_page.h"
#include "hosts/browser/page_files.h"
#include "hosts/browser/page_keys.h"
#include "hosts/browser/page_session.h"

#include "platform/printer/printed_page.h"
#include "platform/video/screen_renderer.h"

#include <emscripten.h>

namespace miravelt {
namespace {

struct PageApp {
    JsPage page;
    PageSession session{page};
    std::vector<uint8_t> result;
    std::string text;
    int width = 0;
    int height = 0;
    uint32_t measured = 0;
};

std::span<const uint8_t> bytesAt(const uint8_t* at, int count) {
    return {at, static_cast<std::size_t>(count < 0 ? 0 : count)};
}

// A file that came in goes onto drive C: and into the page's storage.
const char* takeUpload(PageApp* app, const Upload& upload, std::vector<uint8_t> bytes) {
    app->text = upload.message;
    if (!upload.dosName.empty()) {
        app->session.driveC().putFile(upload.dosName, bytes);
        app->page.fileChanged(upload.dosName, &bytes);
    }
    return app->text.c_str();
}

} // namespace
} // namespace miravelt

using miravelt::PageApp;

extern "C" {

EMSCRIPTEN_KEEPALIVE PageApp* miravelt_new() { return new PageApp; }

EMSCRIPTEN_KEEPALIVE uint8_t* miravelt_display(PageApp* app) { return app->session.display().data(); }
EMSCRIPTEN_KEEPALIVE uint8_t* miravelt_marks(PageApp* app) { return app->session.marks().data(); }

// folder 0 is drive C:, 1 the program's data folder, 2 its fonts folder.
EMSCRIPTEN_KEEPALIVE void miravelt_put_file(PageApp* app, int folder, const char* name, const uint8_t* bytes,
                                            int count) {
    const auto span = miravelt::bytesAt(bytes, count);
    std::vector<uint8_t> copy(span.begin(), span.end());
    if (folder == 0) {
        app->session.driveC().putFile(name, std::move(copy));
    } else if (folder == 1) {
        app->session.programData().putFile(name, std::move(copy));
    } else {
        app->session.programData().makeFolder("fonts").putFile(name, std::move(copy));
    }
}

EMSCRIPTEN_KEEPALIVE const char* miravelt_recover(PageApp* app) {
    app->text = app->session.recover();
    return app->text.c_str();
}

// The picture's history as the page's storage kept it, before the run: each
// state oldest first, then the number of the state the position is on.
EMSCRIPTEN_KEEPALIVE void miravelt_history_restore(PageApp* app, double number, const uint8_t* bytes,
                                                   int count) {
    if (number >= 1 && number < 9007199254740992.0)
        app->session.history().restore(static_cast<uint64_t>(number), miravelt::bytesAt(bytes, count));
}
EMSCRIPTEN_KEEPALIVE void miravelt_history_position(PageApp* app, double number) {
    if (number >= 1 && number < 9007199254740992.0)
        app->session.history().restorePosition(static_cast<uint64_t>(number));
}

// A key the page takes for a step through the picture's history (KeyboardEvent.key
// and its modifiers): 1 when it is one, asked of the program; else 0.
EMSCRIPTEN_KEEPALIVE int miravelt_history_key(PageApp* app, const char* key, int shift, int alt, int ctrl,
                                              int meta) {
    const auto step = miravelt::pageHistoryStep(key, shift != 0, alt != 0, ctrl != 0, meta != 0);
    if (!step) return 0;
    app->session.host().requestHistoryStep(*step);
    return 1;
}

EMSCRIPTEN_KEEPALIVE int miravelt_run(PageApp* app, int mousePort, int undo) {
    miravelt::ProgramStart start;
    start.mousePort = static_cast<uint16_t>(mousePort);
    start.undo = undo != 0;
    return app->session.run(start);
}

EMSCRIPTEN_KEEPALIVE int miravelt_key_code(const char* code, const char* key, int shift, int alt, int ctrl) {
    const auto tipc = miravelt::pageKeyCode(code, key, shift != 0, alt != 0, ctrl != 0);
    return tipc ? *tipc : -1;
}

EMSCRIPTEN_KEEPALIVE void miravelt_key(PageApp* app, int code) {
    app->session.host().pressKey(static_cast<uint16_t>(code));
}

EMSCRIPTEN_KEEPALIVE int miravelt_keys_waiting(PageApp* app) {
    return static_cast<int>(app->session.host().keysWaiting());
}

EMSCRIPTEN_KEEPALIVE void miravelt_pointer(PageApp* app, double right, double down, double pointsAcross,
                                           double pointsDown) {
    app->session.host().movePointer(right, down, pointsAcross, pointsDown);
}

EMSCRIPTEN_KEEPALIVE void miravelt_buttons(PageApp* app, int left, int middle, int right) {
    app->session.host().setButtons({left != 0, middle != 0, right != 0});
}

EMSCRIPTEN_KEEPALIVE int miravelt_pointer_wanted(PageApp* app) {
    const miravelt::Machine* machine = app->session.machine();
    return machine && app->session.host().pointerWanted(*machine) ? 1 : 0;
}

EMSCRIPTEN_KEEPALIVE const char* miravelt_upload(PageApp* app, const char* name, const uint8_t* bytes,
                                                 int count) {
    const auto span = miravelt::bytesAt(bytes, count);
    return miravelt::takeUpload(app, miravelt::checkUpload(name, span), {span.begin(), span.end()});
}

// A PNG file before the browser reads it: 1 when it may be read, else 0 and why in miravelt_text.
EMSCRIPTEN_KEEPALIVE int miravelt_check_image(PageApp* app, const char* name, const uint8_t* png, int count) {
    const miravelt::Upload upload = miravelt::checkImage(name, miravelt::bytesAt(png, count));
    app->text = upload.message;
    return upload.dosName.empty() ? 0 : 1;
}

// The PNG file and the pixels the browser read of it (RGBA, not premultiplied).
EMSCRIPTEN_KEEPALIVE const char* miravelt_upload_image(PageApp* app, const char* name, const uint8_t* png,
                                                       int count, const uint8_t* rgba, int width,
                                                       int height) {
    const auto pixels = miravelt::bytesAt(
        rgba, width > 0 && height > 0 && width <= (1 << 14) && height <= (1 << 14) ? width * height * 4 : 0);
    miravelt::ImageUpload image =
        miravelt::importImage(name, miravelt::bytesAt(png, count), pixels, width, height);
    return miravelt::takeUpload(app, image.upload, std::move(image.file));
}

// kind 0: the picture file of the picture without its marks; 1: its 720 x 300
// RGBA pixels; 2: its PNG as the desktop exports it, in stored blocks.
EMSCRIPTEN_KEEPALIVE int miravelt_picture(PageApp* app, int kind) {
    const auto display = miravelt::displayWithoutMarks(app->session.display(), app->session.marks());
    app->result = kind == 0   ? miravelt::pictureFileOf(display)
                  : kind == 1 ? miravelt::pictureRgbaOf(display)
                              : miravelt::picturePngOf(display);
    return static_cast<int>(app->result.size());
}

// The page a printout makes as RGBA, black dots on white; its size in
// miravelt_width and miravelt_height; 0 (and why) when the bytes make none.
EMSCRIPTEN_KEEPALIVE int miravelt_preview(PageApp* app, const uint8_t* bytes, int count) {
    const miravelt::PrintedPageResult printed =
        miravelt::interpretPrinterStream(miravelt::bytesAt(bytes, count));
    app->result.clear();
    app->text = printed.error;
    if (!printed.page) return 0;
    const miravelt::PrintedPage& page = *printed.page;
    app->width = page.width();
    app->height = page.height();
    app->result.assign(static_cast<std::size_t>(page.width()) * page.height() * 4, 0xFF);
    for (int y = 0; y < page.height(); ++y)
        for (int x = 0; x < page.width(); ++x)
            if (page.dot(x, y)) {
                uint8_t* p = app->result.data() + 4 * (static_cast<std::size_t>(y) * page.width() + x);
                p[0] = p[1] = p[2] = 0;
            }
    return static_cast<int>(app->result.size());
}

// Renders `frames` frames of the busy screen of bench/renderer_bench.cpp (a
// picture of noise under `textRows` rows of characters), for the speed figures of bench/web.
EMSCRIPTEN_KEEPALIVE void miravelt_measure_render(PageApp* app, int textRows, int frames) {
    using namespace miravelt;
    std::vector<uint8_t>& bytes = app->result;
    bytes.assign(DisplayMemoryBytes, 0);
    for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<uint8_t>(i * 2654435761u >> 13);
    for (int cell = 0; cell < TextCells; ++cell) {
        const bool text = cell < textRows * TextColumns;
        bytes[TextCharsOffset + cell] = text ? static_cast<uint8_t>('A' + cell % 26) : ' ';
        bytes[TextAttrsOffset + cell] = text && cell % 3 == 0 ? 0x1D : 0x0F;
    }
    bytes[PaletteOffset] = 0xAA;
    bytes[PaletteOffset + 1] = 0xCC;
    bytes[PaletteOffset + 2] = 0xF0;
    std::vector<uint32_t> frame(ScreenPixels);
    for (int i = 0; i < frames; ++i) {
        renderScreenRows(bytes, frame, 0, ScreenHeight, RowKernel::Portable);
        app->measured ^=
            frame[static_cast<std::size_t>(i) * 7919 % ScreenPixels]; // kept, so each frame is made
    }
}

EMSCRIPTEN_KEEPALIVE const uint8_t* miravelt_result(PageApp* app) { return app->result.data(); }
EMSCRIPTEN_KEEPALIVE int miravelt_width(PageApp* app) { return app->width; }
EMSCRIPTEN_KEEPALIVE int miravelt_height(PageApp* app) { return app->height; }
EMSCRIPTEN_KEEPALIVE const char* miravelt_text(PageApp* app) { return app->text.c_str(); }

} // extern "C"
