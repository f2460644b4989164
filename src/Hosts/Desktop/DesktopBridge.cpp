/*
 * Writes each call back as a line on standard output and leaves the window's title and the closing
 * to the player.
 */
#include "Hosts/Desktop/DesktopBridge.h"

#include <cstdio>

namespace quillon::desktop {

void printLine(const std::string& line) {
    // Written by length, so a zero byte inside does not cut the line.
    std::fwrite(line.data(), 1, line.size(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

void DesktopBridge::updateBookHeader(const std::string& title, const std::string& subtitle) {
    printLine("header " + title + " | " + subtitle);
    // Calling an empty std::function would throw.
    if (onTitle) onTitle(title + " | " + subtitle);
}

void DesktopBridge::closeBook() {
    printLine("close");
    closeRequested_ = true;
}

void DesktopBridge::setTitleBarHidden(bool hidden) {
    printLine(hidden ? "title-bar hidden" : "title-bar shown");
}

void DesktopBridge::saveImage(const std::string& path) { printLine("image " + path); }

} // namespace quillon::desktop
