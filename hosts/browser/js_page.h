#pragma once
// The page's side of the host in the browser: its script, reached through
// Module.page (hosts/browser/page/miravelt-page.js). Built only for the page.

#include "hosts/browser/page_host.h"

namespace miravelt {

class JsPage final : public Page {
  public:
    void present(std::span<const uint8_t> rgba, std::span<const ScreenRect> changed) override;
    void keep(std::span<const uint8_t> display, std::span<const uint8_t> marks) override;
    void waitForEvent(double timeoutMs) override;
    void yield() override;
    double nowMs() override;
    void fileChanged(const std::string& name, const std::vector<uint8_t>* bytes) override;
    void printed(std::span<const uint8_t> bytes, bool complete) override;
    void historyChanged(const HistoryChange& change) override;

  private:
    std::vector<int32_t> rects_;
};

} // namespace miravelt
