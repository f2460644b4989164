#include "Hosts/Jni/PhoneHost.h"

#include "Engine/Audio/AudioEngine.h"
#include "Engine/Core/Log.h"
#include "Engine/Render/HostSurface.h"
#include "Engine/Scene/Director.h"
#include "Engine/Services/Device.h"
#include "Engine/Services/FileUtils.h"
#include "Hosts/Jni/JniHostBridge.h"
#include "Runtime/BookApplication.h"

#include <cmath>
#include <map>

namespace quillon::jni {

namespace {
// Android's key codes for what a remote and a keyboard send.
const std::map<int, engine::KeyCode> remoteKeys{{19, engine::KeyCode::Up},      {20, engine::KeyCode::Down},
                                                {21, engine::KeyCode::Left},    {22, engine::KeyCode::Right},
                                                {23, engine::KeyCode::Center},  {66, engine::KeyCode::Center},
                                                {160, engine::KeyCode::Center}, {4, engine::KeyCode::Back},
                                                {111, engine::KeyCode::Escape}, {82, engine::KeyCode::Menu}};

// The sensor's m/s2 with gravity, as the engine's g: the engine reads -1 on z face up.
constexpr double standardGravity = 9.80665;

const char* phaseName(TouchPhase phase) {
    switch (phase) {
    case TouchPhase::Down:
        return "down";
    case TouchPhase::Move:
        return "move";
    case TouchPhase::Up:
        return "up";
    case TouchPhase::Cancel:
        break;
    }
    return "cancel";
}
} // namespace

PhoneHost& PhoneHost::get() {
    static PhoneHost host;
    return host;
}

void PhoneHost::start(int width, int height, const std::string& storagePath, const std::string& assetsPath,
                      bool loopbackSound) {
    BookApplication* app = BookApplication::getInstance();
    if (!app) {
        engine::log("nativeInit: the application is not there");
        return;
    }
    if (isStarted()) {
        engine::log("nativeInit: the engine is running already");
        return;
    }
    auto surface = engine::HostSurface::create(width, height);
    if (!surface) {
        engine::log("nativeInit: the engine does not start without a surface");
        return;
    }
    surface_ = std::move(surface);
    auto& files = engine::FileUtils::getInstance();
    files.setWritablePath(storagePath);
    // The loading screen, the built-in fonts and the books' "local_path" files come from here.
    if (assetsPath.empty()) {
        engine::log(
            "nativeInit: no folder of the app's assets is given; what a book takes from it is missing");
    } else {
        files.setAppAssetsPath(assetsPath);
    }
    engine::Director::getInstance().setSurface(surface_);
    auto& audio = engine::AudioEngine::getInstance();
    if (loopbackSound) {
        audio.openLoopbackDevice(44100, false);
    } else {
        audio.openDefaultDevice();
        if (!audio.hasDevice()) engine::log("nativeInit: no sound output on this device; books play silent");
    }
    engine::Device::setHost({JniHostBridge::vibrate, JniHostBridge::setAccelerometerEnabled});
    app->applicationDidFinishLaunching();
}

void PhoneHost::resize(int width, int height) {
    if (!isStarted()) {
        engine::log("nativeResize: nativeInit has not run");
        return;
    }
    if (surface_->resize(width, height)) engine::Director::getInstance().surfaceSizeChanged();
}

void PhoneHost::contextRecreated(int width, int height) {
    if (!isStarted()) {
        engine::log("nativeContextRecreated: nativeInit has not run");
        return;
    }
    surface_->resize(width, height);
    engine::Director::getInstance().surfaceContextRecreated();
}

void PhoneHost::frame(long long displayNanos) {
    if (!isStarted()) {
        engine::log("nativeRender: nativeInit has not run");
        return;
    }
    // In doubles: a clock that jumps from one end of its range to the other cannot overflow.
    const double elapsed =
        lastFrame_ ? (static_cast<double>(displayNanos) - static_cast<double>(*lastFrame_)) * 1e-9 : 0.0;
    lastFrame_ = displayNanos;
    advanceFrame(realFrameSeconds(elapsed));
}

bool PhoneHost::takesInput(const char* entry) const {
    if (!isStarted()) {
        engine::log("%s: nativeInit has not run", entry);
        return false;
    }
    if (!bookLaunched_) {
        engine::log("%s: no book has been launched", entry);
        return false;
    }
    return true;
}

void PhoneHost::touches(TouchPhase phase, const std::vector<SurfaceFinger>& fingers) {
    if (!takesInput("touch")) return;
    std::vector<Finger> points;
    points.reserve(fingers.size());
    for (const SurfaceFinger& finger : fingers) {
        if (std::isfinite(finger.x) && std::isfinite(finger.y)) {
            points.push_back({finger.id, stagePointOfPixel(finger.x, finger.y)});
        } else {
            engine::log("touch %s: finger %d is at no point", phaseName(phase), finger.id);
        }
    }
    std::vector<int> refused;
    switch (phase) {
    case TouchPhase::Down:
        refused = fingers_.down(points);
        break;
    case TouchPhase::Move:
        refused = fingers_.move(points);
        break;
    case TouchPhase::Up:
        refused = fingers_.up(points);
        break;
    case TouchPhase::Cancel:
        refused = fingers_.cancel(points);
        break;
    }
    for (int id : refused) {
        engine::log("touch %s: finger %d is %s", phaseName(phase), id,
                    phase == TouchPhase::Down ? "down already" : "not down");
    }
}

void PhoneHost::key(int keyCode, bool pressed) {
    if (!takesInput("nativeKey")) return;
    const auto found = remoteKeys.find(keyCode);
    if (found == remoteKeys.end()) {
        engine::log("nativeKey: the key %d means nothing to a book", keyCode);
        return;
    }
    sendRemoteKey(found->second, pressed);
}

void PhoneHost::accelerometer(float x, float y, float z) {
    if (!takesInput("nativeAccelerometer")) return;
    if (!std::isfinite(x) || !std::isfinite(y) || !std::isfinite(z)) {
        engine::log("nativeAccelerometer: a sample of (%g, %g, %g) is no acceleration",
                    static_cast<double>(x), static_cast<double>(y), static_cast<double>(z));
        return;
    }
    sendAcceleration(-x / standardGravity, -y / standardGravity, -z / standardGravity);
}

void PhoneHost::background() {
    if (BookApplication* app = BookApplication::getInstance(); app && isStarted()) {
        app->applicationDidEnterBackground();
    } else {
        engine::log("nativeBackground: nativeInit has not run");
    }
}

void PhoneHost::foreground() {
    if (BookApplication* app = BookApplication::getInstance(); app && isStarted()) {
        app->applicationWillEnterForeground();
    } else {
        engine::log("nativeForeground: nativeInit has not run");
    }
}

void PhoneHost::end() {
    engine::Device::setHost({});
    fingers_ = {};
    surface_.reset();
    lastFrame_.reset();
    bookLaunched_ = false;
}

} // namespace quillon::jni
