/*
 * Keeps one process-wide slot for the bridge; each free function forwards its arguments to the
 * bridge found there, or logs its own name when the slot is empty. Nothing is queued, so a call
 * made before an install is lost.
 */
#include "Runtime/HostBridge.h"

#include "Engine/Core/Log.h"

namespace quillon {

namespace {
// Built on first use, so that an install from another unit's start-up code already finds the slot.
std::shared_ptr<HostBridge>& current() {
    static std::shared_ptr<HostBridge> bridge;
    return bridge;
}

// The bridge is held for the length of the call: a host may replace it from inside its own call-back.
std::shared_ptr<HostBridge> bridgeFor(const char* call) {
    auto bridge = current();
    if (!bridge) engine::log("%s: no host is connected", call);
    return bridge;
}
} // namespace

std::shared_ptr<HostBridge> HostBridge::install(std::shared_ptr<HostBridge> bridge) {
    auto previous = std::move(current());
    current() = std::move(bridge);
    return previous;
}

// A borrowed pointer, null when no bridge is installed.
HostBridge* HostBridge::installed() { return current().get(); }

void android_update_book_header(const std::string& title, const std::string& subtitle) {
    if (auto bridge = bridgeFor("android_update_book_header")) bridge->updateBookHeader(title, subtitle);
}

void android_close_book() {
    if (auto bridge = bridgeFor("android_close_book")) bridge->closeBook();
}

void android_set_title_bar_hidden(bool hidden) {
    if (auto bridge = bridgeFor("android_set_title_bar_hidden")) bridge->setTitleBarHidden(hidden);
}

void android_save_image(const std::string& path) {
    if (auto bridge = bridgeFor("android_save_image")) bridge->saveImage(path);
}

} // namespace quillon
