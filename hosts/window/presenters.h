#pragma once
// The two ways of presenting, made by Presenter::create.

#include "hosts/window/presenter.h"

namespace miravelt {

std::unique_ptr<Presenter> makeSurfacePresenter(SDL_Window* window, ScreenFilter filter, std::string& error);
std::unique_ptr<Presenter> makeGlPresenter(SDL_Window* window, ScreenFilter filter, std::string& error);

} // namespace miravelt
