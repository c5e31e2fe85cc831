#include "hosts/window/presenter.h"

#include "hosts/window/presenters.h"

namespace miravelt {

std::unique_ptr<Presenter> Presenter::create(PresenterKind kind, SDL_Window* window, ScreenFilter filter,
                                             std::string& error) {
    return kind == PresenterKind::Gl ? makeGlPresenter(window, filter, error)
                                     : makeSurfacePresenter(window, filter, error);
}

Uint32 Presenter::windowFlags(PresenterKind kind) {
    // A window made for OpenGL from the start is not made again for the renderer.
    return kind == PresenterKind::Gl ? SDL_WINDOW_OPENGL : 0;
}

void Presenter::setHints(PresenterKind kind) {
    // The window surface would otherwise come from a hidden test window with
    // an OpenGL context, which loads the whole graphics stack for nothing.
    if (kind == PresenterKind::Surface) SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
}

} // namespace miravelt
