#include "hosts/window/message_box.h"

#include "hosts/common/failed_start.h"
#include "hosts/common/window_options.h"

#include <SDL.h>

#include <cstdio>

namespace miravelt {

void reportFailedStart(const std::string& message) {
    std::fprintf(stderr, "miravelt: %s%s", message.c_str(), message.ends_with('\n') ? "" : "\n");
    showFailedStartBox(message);
}

void showFailedStartBox(const std::string& message) {
    if (!wantsMessageBox(currentStartSurroundings())) return;
    // A box that cannot be shown (no server answers, no font) leaves standard error to say it all.
    SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, ProgramTitle, failedStartBoxText(message).c_str(),
                             nullptr);
}

} // namespace miravelt
