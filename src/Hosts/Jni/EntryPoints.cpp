// The native side of the host's activity, of its companion class and of its drawing surface. Every
// entry point runs on the thread that runs the engine; the calling object or class is not used.

#include "Engine/Audio/AudioEngine.h"
#include "Engine/Core/Log.h"
#include "Engine/Render/HeadlessSurface.h"
#include "Engine/Scene/Director.h"
#include "Engine/Services/FileUtils.h"
#include "Hosts/Jni/JniHostBridge.h"
#include "Hosts/Jni/JniText.h"
#include "Runtime/BookApplication.h"
#include "Runtime/BookResourceManager.h"

#include <jni.h>

#include <memory>

using quillon::BookApplication;
using quillon::BookResourceManager;
using quillon::jni::toUtf8;

namespace {
// A fixed step: each frame advances the engine by the same time, however long the host takes
// between calls.
constexpr double frameSeconds = 1.0 / 60.0;

// Owns the application object from loading to unloading. It returns a reference to the pointer so
// that the load and unload hooks can fill and empty it.
std::unique_ptr<BookApplication>& application() {
    static std::unique_ptr<BookApplication> app;
    return app;
}

// True from a nativeInit that found the application until the library is unloaded. It blocks a
// second start and refuses frames before the first.
bool& launched() {
    static bool started = false;
    return started;
}

// Looks the object up through the class, not through the owner above. On null the miss is logged
// with the entry point's name, and callers then do nothing, so no exception reaches the Java side
// from here.
BookApplication* applicationFor(const char* entry) {
    BookApplication* app = BookApplication::getInstance();
    if (!app) engine::log("%s: the application is not there", entry);
    return app;
}
} // namespace

extern "C" {

// The start hook: makes the one application object when the library is loaded.
JNIEXPORT jint JNICALL JNI_OnLoad(JavaVM* vm, void*) {
    quillon::jni::javaVm = vm;
    if (!application()) application() = std::make_unique<BookApplication>();
    return JNI_VERSION_1_6;
}

JNIEXPORT void JNICALL JNI_OnUnload(JavaVM*, void*) {
    // The order matters: the bridge goes first, so that shutting down runs without a host bridge
    // installed. The application is shut down before the audio engine is reset and destroyed after
    // it, and the stored JNI pointers are cleared last.
    quillon::HostBridge::install(nullptr);
    if (application()) application()->shutDown();
    engine::AudioEngine::reset();
    application().reset();
    launched() = false;
    quillon::jni::gl_env = nullptr;
    quillon::jni::javaVm = nullptr;
}

JNIEXPORT void JNICALL Java_com_corvane_quillon_QuillonActivity_launchBookWithID(
    JNIEnv* env, jobject, jstring bookId, jstring bookName, jstring packageUrl, jstring versionUrl,
    jstring splashUrl, jfloat effectsVolume, jfloat musicVolume, jboolean narrationEnabled,
    jboolean accelerometerAllowed) {
    // A JNIEnv is valid only on its own thread, so the pointer is stored afresh at each launch.
    // The bridge is installed once and kept for later books.
    quillon::jni::gl_env = env;
    if (!quillon::HostBridge::installed()) {
        quillon::HostBridge::install(std::make_shared<quillon::jni::JniHostBridge>());
    }
    if (BookApplication* app = applicationFor("launchBookWithID")) {
        app->launchBook(toUtf8(env, bookId), toUtf8(env, bookName), toUtf8(env, packageUrl),
                        toUtf8(env, versionUrl), toUtf8(env, splashUrl), effectsVolume, musicVolume,
                        narrationEnabled == JNI_TRUE, accelerometerAllowed == JNI_TRUE);
    }
}

JNIEXPORT void JNICALL Java_com_corvane_quillon_QuillonActivity_closeBook(JNIEnv*, jobject) {
    if (BookApplication* app = applicationFor("closeBook")) app->closeBook();
}

JNIEXPORT jboolean JNICALL Java_com_corvane_quillon_BookManager_isBookDownloaded(JNIEnv* env, jobject,
                                                                                 jstring bookId) {
    // The C++ bool is turned into the JNI constants explicitly.
    return BookResourceManager::getInstance().isLoadedBookWithId(toUtf8(env, bookId)) ? JNI_TRUE : JNI_FALSE;
}

JNIEXPORT void JNICALL Java_com_corvane_quillon_BookManager_deleteBook(JNIEnv* env, jobject, jstring bookId) {
    BookResourceManager::getInstance().removeBookWithId(toUtf8(env, bookId));
}

JNIEXPORT void JNICALL Java_com_corvane_quillon_BookManager_deleteAllBooks(JNIEnv*, jobject) {
    BookResourceManager::getInstance().removeAllBooks();
}

// The drawing surface of the host. There is no window here: the engine draws off screen and mixes
// its sound on a loopback device, and the host runs the frames.
JNIEXPORT void JNICALL Java_com_corvane_quillon_QuillonSurface_nativeInit(JNIEnv* env, jobject, jint width,
                                                                          jint height, jstring storagePath) {
    // A repeated call leaves the storage path, the surface and the sound device as they are.
    if (launched()) {
        engine::log("nativeInit: the engine is running already");
        return;
    }
    BookApplication* app = applicationFor("nativeInit");
    // Leaving before the flag is set means that nativeInit can be called again later.
    if (!app) return;
    engine::FileUtils::getInstance().setWritablePath(toUtf8(env, storagePath));
    if (auto surface = engine::HeadlessSurface::create(width, height)) {
        engine::Director::getInstance().setSurface(std::move(surface));
    }
    engine::AudioEngine::getInstance().openLoopbackDevice(44100, false);
    // The flag is set before the application starts, so a nativeInit call made during the start
    // would be refused. The storage path and the sound device are set up by then.
    launched() = true;
    app->applicationDidFinishLaunching();
}

JNIEXPORT void JNICALL Java_com_corvane_quillon_QuillonSurface_nativeRender(JNIEnv*, jobject, jint frames) {
    if (!launched()) {
        engine::log("nativeRender: nativeInit has not run");
        return;
    }
    auto& director = engine::Director::getInstance();
    auto& audio = engine::AudioEngine::getInstance();
    // Picture and sound advance by the same step, so they stay together: 60 frames run one second
    // of both. The sound is mixed after the frame's own work. A count of zero or less runs
    // nothing.
    for (jint frame = 0; frame < frames; ++frame) {
        director.mainLoop(frameSeconds);
        audio.renderLoopbackFor(frameSeconds);
    }
}

} // extern "C"
