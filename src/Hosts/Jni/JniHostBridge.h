#pragma once

#include "Runtime/HostBridge.h"

#include <jni.h>

namespace quillon::jni {

// The environment the host's launch call came with; empty until the first launch.
extern JNIEnv* gl_env;
// The machine the library was loaded into.
extern JavaVM* javaVm;

// The four calls back, as static methods of the host's activity.
class JniHostBridge : public HostBridge {
public:
    static constexpr const char* activityClass = "com/corvane/quillon/QuillonActivity";

    void updateBookHeader(const std::string& title, const std::string& subtitle) override;
    void closeBook() override;
    void setTitleBarHidden(bool hidden) override;
    void saveImage(const std::string& path) override;
};

} // namespace quillon::jni
