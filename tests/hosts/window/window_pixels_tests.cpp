// What the window shows on a real X server (Xvfb), read back from the server
// pixel by pixel: the display file's screen scaled to the 4:3 view with
// black around it, after the first frame, after a change of the whole picture
// (sent a band of rows at a time), after a small one and in a window of a
// new size. Once with the server's
// shared memory (the program's own shared image) and once without it (SDL's
// window surface).

#include "hosts/common/view_geometry.h"
#include "platform/video/screen_renderer.h"
#include "platform/video/screen_scaler.h"
#include "support/child_process.h"
#include "support/scenario.h"
#include "support/xvfb.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstring>
#include <thread>

#if MIRAVELT_TEST_HAVE_X11
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#endif

namespace miravelt {
namespace {

using test::ChildProcess;
using test::runProgram;
using test::ScratchDir;
using test::Xvfb;

#if MIRAVELT_TEST_HAVE_X11

// The first top-level window whose name holds MIRAVELT, or 0.
Window miraveltWindow(Display* display) {
    Window root = 0, parent = 0;
    Window* children = nullptr;
    unsigned count = 0;
    Window found = 0;
    if (!XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count)) return 0;
    for (unsigned i = 0; i < count && !found; ++i) {
        char* name = nullptr;
        if (XFetchName(display, children[i], &name) && name) {
            XWindowAttributes attributes;
            if (std::strstr(name, "MIRAVELT") && XGetWindowAttributes(display, children[i], &attributes) &&
                attributes.map_state == IsViewable)
                found = children[i];
            XFree(name);
        }
    }
    if (children) XFree(children);
    return found;
}

// The pixels of the window that differ from the display's screen in its 4:3
// view, black around; -1 when the window cannot be read.
long wrongPixels(Display* display, Window window, const std::filesystem::path& displayFile,
                 ScreenFilter filter) {
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(display, window, &attributes)) return -1;
    XImage* image = XGetImage(display, window, 0, 0, static_cast<unsigned>(attributes.width),
                              static_cast<unsigned>(attributes.height), AllPlanes, ZPixmap);
    if (!image) return -1;
    const auto bytes = test::readBytes(displayFile);
    if (bytes.size() < DisplayMemoryBytes) return -1;
    const ViewRect view = letterbox(attributes.width, attributes.height);
    ScreenScaler scaler;
    scaler.setView(view.w, view.h, filter);
    const std::vector<uint32_t> scaled = scaler.scaled(renderScreen(bytes));
    long wrong = 0;
    for (int y = 0; y < attributes.height; ++y)
        for (int x = 0; x < attributes.width; ++x) {
            const bool inView = x >= view.x && x < view.x + view.w && y >= view.y && y < view.y + view.h;
            const uint32_t want =
                inView ? scaled[static_cast<std::size_t>((y - view.y) * view.w + (x - view.x))] & 0xFFFFFFu
                       : 0;
            if ((XGetPixel(image, x, y) & 0xFFFFFFu) != want) ++wrong;
        }
    XDestroyImage(image);
    return wrong;
}

// Waits for the window to show the display's screen: 0 when it does, else
// the pixels still wrong when the wait gave up.
long settledWrongPixels(Display* display, Window window, const std::filesystem::path& displayFile,
                        ScreenFilter filter) {
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    long wrong = -1;
    while (std::chrono::steady_clock::now() < giveUp) {
        wrong = wrongPixels(display, window, displayFile, filter);
        if (wrong == 0) return 0;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return wrong;
}

TEST(WindowPixels, TheWindowShowsTheScreenScaledWithAndWithoutSharedMemory) {
    for (const char* tool : {"Xvfb", "xdotool"})
        if (runProgram({"sh", "-c", std::string("command -v ") + tool}) != 0)
            GTEST_SKIP() << tool << " is not installed (Debian packages xvfb, xdotool)";
    struct Case {
        const char* name;
        std::vector<std::string> serverOptions;
        ScreenFilter filter;
    };
    const Case cases[] = {{"shared memory", {}, ScreenFilter::Nearest},
                          {"shared memory, sharp", {}, ScreenFilter::Sharp},
                          {"no shared memory", {"-extension", "MIT-SHM"}, ScreenFilter::Nearest}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Xvfb x("1600x1200x24", c.serverOptions);
        ASSERT_FALSE(x.display().empty()) << "Xvfb did not start";
        ScratchDir dir;
        test::writeBytes(dir / "d.mem", test::patternedDisplay());
        // Twice as wide as the screen: 1440 x 1080, rows of 3 and 4 pixels, in 12 bands.
        const char* filter = c.filter == ScreenFilter::Sharp ? "sharp" : "nearest";
        ChildProcess program({test::programPath(), "--scale", "2", "--filter", filter, "--display", "d.mem"},
                             dir.path(), {"DISPLAY=" + x.display(), "WAYLAND_DISPLAY=", "SDL_VIDEODRIVER="});
        Display* display = XOpenDisplay(x.display().c_str());
        ASSERT_NE(display, nullptr);
        Window window = 0;
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!window && std::chrono::steady_clock::now() < giveUp) {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            window = miraveltWindow(display);
        }
        ASSERT_NE(window, 0u) << "the window on the display";
        const auto keys = [&](std::vector<std::string> names) {
            std::vector<std::string> args = {
                "env", "DISPLAY=" + x.display(), "xdotool", "mousemove", "20", "20", "key", "--delay", "30"};
            args.insert(args.end(), names.begin(), names.end());
            return runProgram(args);
        };
        struct Step {
            const char* what;
            std::vector<std::string> keys;
        };
        // Block, Transpose, Vertical, then Home: the whole drawing area mirrored.
        const Step steps[] = {{"the banner gone", {"Return"}},
                              {"the whole picture mirrored", {"b", "t", "v", "Home"}},
                              {"and again", {"Return"}},
                              {"a cursor step", {"Right"}},
                              {"full screen, a new view", {"F11"}},
                              {"mirrored there", {"Return"}},
                              {"back in the window", {"F11"}}};
        for (const Step& step : steps) {
            SCOPED_TRACE(step.what);
            const auto before = test::readBytes(dir / "d.mem");
            ASSERT_EQ(keys(step.keys), 0);
            ASSERT_EQ(settledWrongPixels(display, window, dir / "d.mem", c.filter), 0);
            if (step.keys == std::vector<std::string>{"Return"} && &step != &steps[0]) {
                EXPECT_NE(test::readBytes(dir / "d.mem"), before) << "the picture changed";
            }
        }
        XCloseDisplay(display);
        ::kill(program.pid(), SIGTERM);
        program.finish();
    }
}

#else

TEST(WindowPixels, TheWindowShowsTheScreenScaledWithAndWithoutSharedMemory) {
    GTEST_SKIP() << "built without Xlib";
}

#endif

} // namespace
} // namespace miravelt
