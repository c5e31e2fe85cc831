#pragma once
// SDL's video, started on the display the environment names before anything
// else of the run is touched: without a display the run ends at once with a
// message that names the display it tried and the headless mode, no display
// file is created, and no library prints its own complaints.

#include <memory>
#include <string>

namespace miravelt {

class VideoSession {
  public:
    // The session, or nullptr and a message for the user.
    static std::unique_ptr<VideoSession> start(std::string& error);
    ~VideoSession();
    VideoSession(const VideoSession&) = delete;
    VideoSession& operator=(const VideoSession&) = delete;

    // The display in words, e.g. "X display :0".
    const std::string& displayName() const { return displayName_; }

  private:
    explicit VideoSession(std::string displayName) : displayName_(std::move(displayName)) {}
    std::string displayName_;
};

// The message for a run that cannot show its window: why, and the headless way.
std::string noWindowMessage(const std::string& displayName, const std::string& reason);

} // namespace miravelt
