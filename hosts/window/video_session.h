#pragma once
// SDL's video, started on the display the environment names before anything
// else of the run is touched: without a display the run ends at once with a
// message that names the display it tried and the headless mode, no display
// file is created, and no library prints its own complaints.

#include "hosts/common/window_options.h"

#include <memory>
#include <string>

namespace miravelt {

class VideoSession {
  public:
    // The session, or nullptr and a message for the user; `presenter` is how
    // the screen will reach the window (it needs hints before the video starts).
    static std::unique_ptr<VideoSession> start(PresenterKind presenter, std::string& error);
    ~VideoSession();
    VideoSession(const VideoSession&) = delete;
    VideoSession& operator=(const VideoSession&) = delete;

    // The display in words, e.g. "X display :0".
    const std::string& displayName() const { return displayName_; }

    // The display server has gone: nothing of SDL's video may be called again,
    // not even at the end.
    void abandon() { abandoned_ = true; }

  private:
    explicit VideoSession(std::string displayName) : displayName_(std::move(displayName)) {}
    std::string displayName_;
    bool abandoned_ = false;
};

// The message for a run that cannot show its window: why, and the headless way.
std::string noWindowMessage(const std::string& displayName, const std::string& reason);

} // namespace miravelt
