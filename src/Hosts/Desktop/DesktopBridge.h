#pragma once

#include "Runtime/HostBridge.h"

#include <functional>
#include <string>

namespace quillon::desktop {

// Standard output carries the engine's calls back, one line each as they happen, and a script's
// answers. Lines are flushed at once, so that whoever reads them sees each as it comes.
void printLine(const std::string& line);

// The calls back of the desktop host: each is a line on standard output; the header also goes to the
// window's title, and a request to close is kept for the player to act on after the frame.
class DesktopBridge : public HostBridge {
public:
    std::function<void(const std::string& title)> onTitle;

    void updateBookHeader(const std::string& title, const std::string& subtitle) override;
    void closeBook() override;
    void setTitleBarHidden(bool hidden) override;
    void saveImage(const std::string& path) override;

    bool isCloseRequested() const { return closeRequested_; }

private:
    bool closeRequested_ = false;
};

} // namespace quillon::desktop
