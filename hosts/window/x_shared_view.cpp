/*
 * Draws pixels into an X window through memory shared with the server, so that they need not
 * travel through the socket. attach checks the display and the visual once, fit makes an image of
 * the wanted size and tests that the server can reach its memory, the caller writes through pixels
 * and pitch, and send asks for a rectangle to be drawn. The server reads the memory later, so
 * finish has to come before pixels still being drawn are overwritten.
 */
#include "hosts/window/x_shared_view.h"

#if MIRAVELT_HAVE_XSHM
#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <sys/ipc.h>
#include <sys/shm.h>
#endif

namespace miravelt {

#if MIRAVELT_HAVE_XSHM

struct XSharedView::Shared {
    Display* display = nullptr;
    Window window = 0;
    Visual* visual = nullptr;
    int depth = 0;
    GC gc = nullptr;
    XShmSegmentInfo segment{};
    XImage* image = nullptr;
};

namespace {

int ignoreErrors(Display*, XErrorEvent*) { return 0; }

// Whether the server can reach the image's memory: it reads a pixel of the
// root window into it, which fails (the error ignored) where the attach did.
bool serverReaches(Display* display, Visual* visual, int depth, XShmSegmentInfo segment) {
    XImage* probe = XShmCreateImage(display, visual, static_cast<unsigned>(depth), ZPixmap, segment.shmaddr,
                                    &segment, 1, 1);
    if (!probe) return false;
    const bool read = XShmGetImage(display, DefaultRootWindow(display), probe, 0, 0, AllPlanes);
    probe->data = nullptr;
    XDestroyImage(probe);
    return read;
}

} // namespace

std::unique_ptr<XSharedView> XSharedView::attach(SDL_Window* window) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return nullptr;
    Display* display = info.info.x11.display;
    // This tells only that the server knows the extension; whether it can share memory with this
    // process is tested in fit.
    if (!XShmQueryExtension(display)) return nullptr;
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(display, info.info.x11.window, &attributes)) return nullptr;
    const Visual* visual = attributes.visual;
    // The scaler's 0xAARRGGBB words go into the image as they are.
    if (visual->red_mask != 0xFF0000u || visual->green_mask != 0xFF00u || visual->blue_mask != 0xFFu)
        return nullptr;
    auto shared = std::make_unique<Shared>();
    shared->display = display;
    shared->window = info.info.x11.window;
    shared->visual = attributes.visual;
    shared->depth = attributes.depth;
    shared->gc = XCreateGC(display, shared->window, 0, nullptr);
    if (!shared->gc) return nullptr;
    // Pixels are written as 0x00RRGGBB, so black is 0 in any colour map.
    XSetForeground(display, shared->gc, 0);
    XSetGraphicsExposures(display, shared->gc, False);
    return std::unique_ptr<XSharedView>(new XSharedView(std::move(shared)));
}

XSharedView::XSharedView(std::unique_ptr<Shared> shared) : shared_(std::move(shared)) {}

XSharedView::~XSharedView() {
    release();
    XFreeGC(shared_->display, shared_->gc);
}

void XSharedView::release() {
    Shared& s = *shared_;
    if (!s.image) return;
    // Drawing requests already sent still read the segment, so the server finishes them before the
    // detach; the second sync has the detach handled before the memory goes.
    XSync(s.display, False);
    XShmDetach(s.display, &s.segment);
    XSync(s.display, False);
    s.image->data = nullptr;
    XDestroyImage(s.image);
    s.image = nullptr;
    shmdt(s.segment.shmaddr);
}

uint32_t* XSharedView::pixels() const {
    return shared_->image ? reinterpret_cast<uint32_t*>(shared_->image->data) : nullptr;
}

// Counted in pixels, not bytes: 3200 bytes a line give 800. Step from row to row by this and not
// by the width, as lines may be padded.
int XSharedView::pitch() const { return shared_->image ? shared_->image->bytes_per_line / 4 : 0; }

// An image of the same size is kept with its pixels; any other size drops the old one first, so a
// zero width or height leaves none. Pointers taken from pixels before that are then no longer
// valid.
bool XSharedView::fit(int width, int height) {
    Shared& s = *shared_;
    if (s.image && s.image->width == width && s.image->height == height) return true;
    release();
    if (width <= 0 || height <= 0) return false;
    s.segment = {};
    // Made without pixel memory, since the image first has to tell how long a line is: 600 lines
    // of 3200 bytes need a segment of 1920000 bytes.
    XImage* image = XShmCreateImage(s.display, s.visual, static_cast<unsigned>(s.depth), ZPixmap, nullptr,
                                    &s.segment, static_cast<unsigned>(width), static_cast<unsigned>(height));
    if (!image) return false;
    if (image->bits_per_pixel != 32 || image->byte_order != LSBFirst || image->bytes_per_line % 4 != 0) {
        XDestroyImage(image);
        return false;
    }
    const size_t bytes = static_cast<size_t>(image->bytes_per_line) * static_cast<size_t>(height);
    s.segment.shmid = shmget(IPC_PRIVATE, bytes, IPC_CREAT | 0600);
    if (s.segment.shmid < 0) {
        XDestroyImage(image);
        return false;
    }
    void* address = shmat(s.segment.shmid, nullptr, 0);
    if (address == reinterpret_cast<void*>(-1)) {
        shmctl(s.segment.shmid, IPC_RMID, nullptr);
        XDestroyImage(image);
        return false;
    }
    s.segment.shmaddr = image->data = static_cast<char*>(address);
    s.segment.readOnly = False;
    XSync(s.display, False);
    // XShmAttach succeeds as soon as its request is queued; a server that cannot attach, such as
    // one on another machine, answers with an error later. Hence the probe, whose reply tells,
    // with errors ignored meanwhile.
    auto* previous = XSetErrorHandler(ignoreErrors);
    const bool attached =
        XShmAttach(s.display, &s.segment) && serverReaches(s.display, s.visual, s.depth, s.segment);
    XSync(s.display, False);
    XSetErrorHandler(previous);
    // Marked for removal now, the segment goes with the last process that
    // has it attached, however this one ends.
    shmctl(s.segment.shmid, IPC_RMID, nullptr);
    s.image = image;
    if (!attached) release();
    return attached;
}

// The rectangle is counted within the image: with the view at (100, 0), x 10 and y 20 land at
// (110, 20) in the window. The flush sends the request but does not wait for it.
void XSharedView::send(int x, int y, int w, int h, ViewRect at) {
    Shared& s = *shared_;
    if (!s.image || w <= 0 || h <= 0) return;
    XShmPutImage(s.display, s.window, s.gc, s.image, x, y, at.x + x, at.y + y, static_cast<unsigned>(w),
                 static_cast<unsigned>(h), False);
    XFlush(s.display);
}

// Paints up to four black bars. For a window of 1000 x 600 and a view of 800 x 600 at (100, 0),
// the top and bottom bars have no height and are skipped, and the side bars are 100 wide, starting
// at 0 and 900. The view must lie within the window, as a negative size would wrap in an unsigned
// short.
void XSharedView::clearAround(ViewRect view, int windowWidth, int windowHeight) {
    Shared& s = *shared_;
    const XRectangle bars[] = {
        {0, 0, static_cast<unsigned short>(windowWidth), static_cast<unsigned short>(view.y)},
        {0, static_cast<short>(view.y + view.h), static_cast<unsigned short>(windowWidth),
         static_cast<unsigned short>(windowHeight - view.y - view.h)},
        {0, static_cast<short>(view.y), static_cast<unsigned short>(view.x),
         static_cast<unsigned short>(view.h)},
        {static_cast<short>(view.x + view.w), static_cast<short>(view.y),
         static_cast<unsigned short>(windowWidth - view.x - view.w), static_cast<unsigned short>(view.h)},
    };
    for (const XRectangle& bar : bars)
        if (bar.width > 0 && bar.height > 0)
            XFillRectangle(s.display, s.window, s.gc, bar.x, bar.y, bar.width, bar.height);
}

// Waits until the server has handled the requests sent so far, after which the pixels may be
// written anew.
void XSharedView::finish() { XSync(shared_->display, False); }

#else

struct XSharedView::Shared {};

std::unique_ptr<XSharedView> XSharedView::attach(SDL_Window*) { return nullptr; }
XSharedView::XSharedView(std::unique_ptr<Shared> shared) : shared_(std::move(shared)) {}
XSharedView::~XSharedView() = default;
void XSharedView::release() {}
uint32_t* XSharedView::pixels() const { return nullptr; }
int XSharedView::pitch() const { return 0; }
bool XSharedView::fit(int, int) { return false; }
void XSharedView::send(int, int, int, int, ViewRect) {}
void XSharedView::clearAround(ViewRect, int, int) {}
void XSharedView::finish() {}

#endif

} // namespace miravelt
