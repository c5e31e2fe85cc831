#include "hosts/window/message_box.h"

#include "hosts/common/failed_start.h"
#include "hosts/common/window_options.h"
#include "platform/user_message.h"

#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <string_view>

namespace miravelt {

void reportFailedStart(const std::string& message) {
    // The message's own lines kept, what a name brings into a line escaped, as tellUser does.
    std::string_view rest = message;
    for (bool first = true; !rest.empty(); first = false) {
        const std::size_t end = std::min(rest.find('\n'), rest.size());
        std::fprintf(stderr, "%s%s\n", first ? "miravelt: " : "",
                     escapedControls(rest.substr(0, end)).c_str());
        rest.remove_prefix(std::min(end + 1, rest.size()));
    }
    showFailedStartBox(message);
}

void showFailedStartBox(const std::string& message) {
    if (!wantsMessageBox(currentStartSurroundings())) return;
    // A box that cannot be shown (no server answers, no font) leaves standard error to say it all.
    SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, ProgramTitle, failedStartBoxText(message).c_str(),
                             nullptr);
}

} // namespace miravelt
