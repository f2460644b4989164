#pragma once

#include "Runtime/HostBridge.h"

#include <jni.h>

namespace quillon::jni {

// The environment the host's launch call came with; empty until the first launch.
extern JNIEnv* gl_env;
// The machine the library was loaded into.
extern JavaVM* javaVm;
// This thread's environment, when the machine knows the thread.
JNIEnv* currentEnvironment();

// The four calls back, and the device's two (vibrate, the accelerometer's switch), as static methods of
// the host's activity.
class JniHostBridge : public HostBridge {
public:
    static constexpr const char* activityClass = "com/corvane/quillon/QuillonActivity";

    void updateBookHeader(const std::string& title, const std::string& subtitle) override;
    void closeBook() override;
    void setTitleBarHidden(bool hidden) override;
    void saveImage(const std::string& path) override;

    static void vibrate(float seconds);
    static void setAccelerometerEnabled(bool enabled);
};

} // namespace quillon::jni
