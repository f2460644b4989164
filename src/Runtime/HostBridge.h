#pragma once

#include <memory>
#include <string>

namespace quillon {

// The four calls back into the host. Each host installs its own implementation when it opens the
// first book; until one is installed the calls go nowhere (and say so in the log).
class HostBridge {
public:
    virtual ~HostBridge() = default;

    virtual void updateBookHeader(const std::string& title, const std::string& subtitle) = 0;
    virtual void closeBook() = 0;
    virtual void setTitleBarHidden(bool hidden) = 0;
    // The full path of a screenshot, before its file is written.
    virtual void saveImage(const std::string& path) = 0;

    // Installs the bridge (an empty pointer removes it) and returns the previous one.
    static std::shared_ptr<HostBridge> install(std::shared_ptr<HostBridge> bridge);
    static HostBridge* installed();
};

void android_update_book_header(const std::string& title, const std::string& subtitle);
void android_close_book();
void android_set_title_bar_hidden(bool hidden);
void android_save_image(const std::string& path);

} // namespace quillon
