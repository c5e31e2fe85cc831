// Measures a windowed program the way a person meets it, on the X display in
// $DISPLAY (a virtual one under Xvfb): the time from exec to its window
// being mapped, the time from a key sent with XTest to the window reporting
// new drawing through XDamage, and the peak resident memory of the process.
//
//   miravelt_latency [--keys N] [--key K] [--back K] [--motion DX] [--compare]
//                    [--setup "K K ..."] [--settle MS] [--idle S] [--label NAME]
//                    [--verbose] -- PROGRAM [ARGUMENTS...]
//
// Keys are X key names (Right, Return, c), optionally with Alt+, Shift+ or
// Control+ in front. After the window is mapped and has stopped drawing (or
// after 10 s of drawing), the setup keys are sent one at a time, each waited
// out; then N steps: --key and --back take turns (--back defaults to --key),
// or with --motion the pointer moves DX across and back. Each step is timed
// until the window reports damage; with --compare, until damage after which
// its pixels differ from before the step (for programs that draw all the
// time). With --idle, the CPU time the program takes while nothing happens
// is read over S seconds before the steps. The program is ended with SIGTERM.

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/extensions/Xdamage.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <optional>
#include <poll.h>
#include <sstream>
#include <string>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

double msSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

struct Options {
    int keys = 41;
    std::string key = "Right";
    std::string back;
    std::vector<std::string> setup;
    int settleMs = 300;
    std::string label;
    bool verbose = false;
    int motion = 0; // a step is a pointer motion this far across, not a key
    int idleSeconds = 0;
    bool compare = false;
    std::vector<char*> program;
};

[[noreturn]] void usage(const char* problem) {
    std::fprintf(
        stderr,
        "miravelt_latency: %s\n"
        "usage: miravelt_latency [--keys N] [--key K] [--back K] [--motion DX] [--compare]\n"
        "                        [--setup \"K K ...\"] [--settle MS] [--idle S] [--label NAME] [--verbose]\n"
        "                        -- PROGRAM [ARGUMENTS...]\n",
        problem);
    std::exit(2);
}

Options parse(int argc, char** argv) {
    Options o;
    int i = 1;
    auto value = [&](const char* name) -> std::string {
        if (i + 1 >= argc) usage((std::string(name) + " needs a value").c_str());
        return argv[++i];
    };
    for (; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--") {
            ++i;
            break;
        }
        if (arg == "--keys")
            o.keys = std::max(1, std::atoi(value("--keys").c_str()));
        else if (arg == "--key")
            o.key = value("--key");
        else if (arg == "--back")
            o.back = value("--back");
        else if (arg == "--settle")
            o.settleMs = std::max(10, std::atoi(value("--settle").c_str()));
        else if (arg == "--verbose")
            o.verbose = true;
        else if (arg == "--motion")
            o.motion = std::atoi(value("--motion").c_str());
        else if (arg == "--compare")
            o.compare = true;
        else if (arg == "--idle")
            o.idleSeconds = std::max(0, std::atoi(value("--idle").c_str()));
        else if (arg == "--label")
            o.label = value("--label");
        else if (arg == "--setup") {
            std::istringstream words(value("--setup"));
            for (std::string w; words >> w;) o.setup.push_back(w);
        } else
            usage(("unknown option " + arg).c_str());
    }
    for (; i < argc; ++i) o.program.push_back(argv[i]);
    if (o.program.empty()) usage("no program given");
    o.program.push_back(nullptr);
    if (o.back.empty()) o.back = o.key;
    if (o.label.empty()) o.label = o.program[0];
    return o;
}

struct Session {
    Display* display = nullptr;
    int damageEvent = 0;
    pid_t child = -1;
    Window window = None;
    Damage damage = None;
};

// Waits for the next X event up to `timeoutMs`; false on timeout.
bool nextEvent(Display* d, XEvent& event, double timeoutMs) {
    const auto start = Clock::now();
    for (;;) {
        if (XPending(d)) {
            XNextEvent(d, &event);
            return true;
        }
        const double left = timeoutMs - msSince(start);
        if (left <= 0) return false;
        pollfd fd{ConnectionNumber(d), POLLIN, 0};
        poll(&fd, 1, static_cast<int>(left) + 1);
    }
}

std::optional<pid_t> windowPid(Display* d, Window w) {
    const Atom pidAtom = XInternAtom(d, "_NET_WM_PID", True);
    if (pidAtom == None) return std::nullopt;
    Atom type = None;
    int format = 0;
    unsigned long count = 0, left = 0;
    unsigned char* data = nullptr;
    std::optional<pid_t> pid;
    if (XGetWindowProperty(d, w, pidAtom, 0, 1, False, XA_CARDINAL, &type, &format, &count, &left, &data) ==
            Success &&
        data && count == 1 && format == 32)
        pid = static_cast<pid_t>(*reinterpret_cast<unsigned long*>(data));
    if (data) XFree(data);
    return pid;
}

// Drains damage until none has come for `quietMs` (or `limitMs` have passed);
// gives when the last damage came.
Clock::time_point settle(Session& s, double quietMs, double limitMs) {
    const auto start = Clock::now();
    auto lastDamage = Clock::now();
    XEvent event;
    while (msSince(start) < limitMs) {
        const double quietLeft = quietMs - msSince(lastDamage);
        if (quietLeft <= 0) break;
        if (!nextEvent(s.display, event, quietLeft)) break;
        if (event.type == s.damageEvent + XDamageNotify) {
            XDamageSubtract(s.display, s.damage, None, None);
            lastDamage = Clock::now();
        }
    }
    return lastDamage;
}

struct Key {
    std::vector<KeyCode> modifiers;
    KeyCode code = 0;
};

Key keyOf(Display* d, const std::string& name) {
    Key key;
    std::string rest = name;
    const std::pair<const char*, const char*> mods[] = {
        {"Alt+", "Alt_L"}, {"Shift+", "Shift_L"}, {"Control+", "Control_L"}, {"Ctrl+", "Control_L"}};
    for (bool found = true; found;) {
        found = false;
        for (const auto& [prefix, keysym] : mods)
            if (rest.rfind(prefix, 0) == 0) {
                key.modifiers.push_back(XKeysymToKeycode(d, XStringToKeysym(keysym)));
                rest = rest.substr(std::strlen(prefix));
                found = true;
            }
    }
    const KeySym sym = XStringToKeysym(rest.c_str());
    if (sym == NoSymbol) usage(("unknown key " + name).c_str());
    key.code = XKeysymToKeycode(d, sym);
    if (key.code == 0) usage(("no key code for " + name).c_str());
    return key;
}

void press(Display* d, const Key& key) {
    for (KeyCode m : key.modifiers) XTestFakeKeyEvent(d, m, True, CurrentTime);
    XTestFakeKeyEvent(d, key.code, True, CurrentTime);
    XTestFakeKeyEvent(d, key.code, False, CurrentTime);
    for (auto m = key.modifiers.rbegin(); m != key.modifiers.rend(); ++m)
        XTestFakeKeyEvent(d, *m, False, CurrentTime);
    XFlush(d);
}

// The window's pixels, to tell new drawing from a redraw of the same picture.
std::vector<char> windowPixels(Display* d, Window w) {
    XWindowAttributes a{};
    if (!XGetWindowAttributes(d, w, &a)) return {};
    XImage* image = XGetImage(d, w, 0, 0, static_cast<unsigned>(a.width), static_cast<unsigned>(a.height),
                              AllPlanes, ZPixmap);
    if (!image) return {};
    std::vector<char> pixels(image->data, image->data + static_cast<std::size_t>(image->bytes_per_line) *
                                                            static_cast<std::size_t>(image->height));
    XDestroyImage(image);
    return pixels;
}

// CPU time the process has used, in clock ticks.
long cpuTicks(pid_t pid) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    // Fields after the command (which may hold spaces) start past its ')'.
    std::istringstream fields(text.substr(text.rfind(')') + 2));
    std::string field;
    long utime = 0, stime = 0;
    for (int i = 3; fields >> field; ++i) {
        if (i == 14) utime = std::atol(field.c_str());
        if (i == 15) {
            stime = std::atol(field.c_str());
            break;
        }
    }
    return utime + stime;
}

long peakResidentKb(pid_t pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmHWM:", 0) == 0) return std::atol(line.c_str() + 6);
    return -1;
}

void printStats(const char* what, std::vector<double> ms) {
    if (ms.empty()) {
        std::printf("  %-26s no samples\n", what);
        return;
    }
    std::sort(ms.begin(), ms.end());
    std::printf("  %-26s median %7.2f ms   min %7.2f ms   max %7.2f ms   (%zu)\n", what, ms[ms.size() / 2],
                ms.front(), ms.back(), ms.size());
}

} // namespace

int main(int argc, char** argv) {
    const Options options = parse(argc, argv);
    Session s;
    s.display = XOpenDisplay(nullptr);
    if (!s.display) usage("cannot open the display in $DISPLAY");
    int eventBase = 0, errorBase = 0, major = 0, minor = 0;
    if (!XTestQueryExtension(s.display, &eventBase, &errorBase, &major, &minor)) usage("no XTest extension");
    if (!XDamageQueryExtension(s.display, &s.damageEvent, &errorBase)) usage("no DAMAGE extension");
    const Window root = DefaultRootWindow(s.display);
    XSelectInput(s.display, root, SubstructureNotifyMask);
    XSync(s.display, False);

    const auto started = Clock::now();
    s.child = fork();
    if (s.child == 0) {
        // The program goes when this tool goes, however it ends.
        prctl(PR_SET_PDEATHSIG, SIGTERM);
        execvp(options.program[0], options.program.data());
        std::fprintf(stderr, "miravelt_latency: cannot run %s: %s\n", options.program[0],
                     std::strerror(errno));
        _exit(127);
    }

    // The program's window: the one it maps and keeps. Some programs map a
    // first window and make it again (for OpenGL); the time counts to the
    // map of the window that stays.
    double mappedMs = -1;
    XEvent event;
    auto lastChange = Clock::now();
    while (s.window == None || msSince(lastChange) < options.settleMs) {
        const double wait = s.window == None ? 20000 : options.settleMs - msSince(lastChange);
        if (!nextEvent(s.display, event, wait)) {
            if (s.window != None) break;
            std::fprintf(stderr, "miravelt_latency: %s mapped no window in 20 s\n", options.label.c_str());
            kill(s.child, SIGKILL);
            return 1;
        }
        if (event.type == MapNotify && !event.xmap.override_redirect) {
            const auto pid = windowPid(s.display, event.xmap.window);
            if (pid && *pid != s.child) continue;
            mappedMs = msSince(started);
            s.window = event.xmap.window;
            lastChange = Clock::now();
            if (options.verbose) std::fprintf(stderr, "mapped 0x%lx at %.1f ms\n", s.window, mappedMs);
        } else if ((event.type == DestroyNotify && event.xdestroywindow.window == s.window) ||
                   (event.type == UnmapNotify && event.xunmap.window == s.window)) {
            s.window = None;
            lastChange = Clock::now();
        }
    }
    s.damage = XDamageCreate(s.display, s.window, XDamageReportNonEmpty);
    XSelectInput(s.display, s.window, StructureNotifyMask);
    // Without a window manager the keyboard follows the pointer: both go to the window.
    XWindowAttributes attributes{};
    XGetWindowAttributes(s.display, s.window, &attributes);
    XWarpPointer(s.display, None, s.window, 0, 0, 0, 0, attributes.width / 2, attributes.height / 2);
    XSetInputFocus(s.display, s.window, RevertToPointerRoot, CurrentTime);
    XSync(s.display, False);
    settle(s, options.settleMs, 10000);

    if (options.verbose) std::fprintf(stderr, "settled at %.1f ms\n", msSince(started));
    for (const std::string& name : options.setup) {
        press(s.display, keyOf(s.display, name));
        settle(s, options.settleMs, 5000);
    }

    double idlePercent = -1;
    if (options.idleSeconds > 0) {
        const long before = cpuTicks(s.child);
        sleep(static_cast<unsigned>(options.idleSeconds));
        const long used = cpuTicks(s.child) - before;
        idlePercent = 100.0 * static_cast<double>(used) / static_cast<double>(sysconf(_SC_CLK_TCK)) /
                      options.idleSeconds;
        while (XPending(s.display)) XNextEvent(s.display, &event);
    }

    const Key forward = keyOf(s.display, options.key), backward = keyOf(s.display, options.back);
    auto step = [&](int i) {
        if (options.motion != 0)
            XTestFakeRelativeMotionEvent(s.display, i % 2 == 0 ? options.motion : -options.motion, 0,
                                         CurrentTime);
        else
            press(s.display, i % 2 == 0 ? forward : backward);
        XFlush(s.display);
    };
    // From the step to the first damage (or the first change), and to the last
    // damage before the window falls quiet: the whole new frame.
    std::vector<double> latencies, complete;
    int lost = 0;
    for (int i = 0; i < options.keys; ++i) {
        XDamageSubtract(s.display, s.damage, None, None);
        XSync(s.display, False);
        while (XPending(s.display)) XNextEvent(s.display, &event);
        const std::vector<char> before =
            options.compare ? windowPixels(s.display, s.window) : std::vector<char>{};
        const auto sent = Clock::now();
        step(i);
        bool changed = false;
        double at = 0;
        while (!changed) {
            if (!nextEvent(s.display, event, 2000)) break;
            if (event.type != s.damageEvent + XDamageNotify) continue;
            at = msSince(sent);
            XDamageSubtract(s.display, s.damage, None, None);
            changed = !options.compare || windowPixels(s.display, s.window) != before;
        }
        if (options.verbose) std::fprintf(stderr, "step %d: %s\n", i + 1, changed ? "drawn" : "nothing");
        const auto quiet = settle(s, 30, 250);
        if (changed) {
            latencies.push_back(at);
            if (!options.compare)
                complete.push_back(
                    std::max(at, std::chrono::duration<double, std::milli>(quiet - sent).count()));
        } else if (++lost <= 3) {
            std::fprintf(stderr, "miravelt_latency: step %d drew nothing\n", i + 1);
        }
    }

    const long peakKb = peakResidentKb(s.child);
    // Asked to end first; a program that asks its user instead is killed.
    kill(s.child, SIGTERM);
    int status = 0;
    const auto asked = Clock::now();
    while (waitpid(s.child, &status, WNOHANG) == 0) {
        if (msSince(asked) > 2000) {
            kill(s.child, SIGKILL);
            waitpid(s.child, &status, 0);
            break;
        }
        usleep(10000);
    }

    std::printf("%s\n", options.label.c_str());
    std::printf("  %-26s %7.1f ms\n", "exec to window mapped", mappedMs);
    const std::string what = options.motion ? "pointer step to frame" : "key " + options.key + " to frame";
    printStats(what.c_str(), latencies);
    if (!options.compare) printStats("  ... to the frame complete", complete);
    if (lost) std::printf("  %-26s %d steps drew nothing within 2 s\n", "", lost);
    std::printf("  %-26s %7.1f MB\n", "peak resident memory", static_cast<double>(peakKb) / 1024.0);
    if (idlePercent >= 0)
        std::printf("  %-26s %7.1f %% of a core over %d s\n", "CPU while idle", idlePercent,
                    options.idleSeconds);
    return 0;
}
