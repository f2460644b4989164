// The native side of the host's activity, of its companion class and of its drawing surface. Each entry
// runs on the host's GL thread; one made elsewhere is queued to it (see GlThread). The calling object or
// class is not used. Texts and arrays are copied on the calling thread, while their references are good.

#include "Engine/Audio/AudioEngine.h"
#include "Engine/Core/Log.h"
#include "Hosts/Jni/GlThread.h"
#include "Hosts/Jni/JniHostBridge.h"
#include "Hosts/Jni/JniText.h"
#include "Hosts/Jni/PhoneHost.h"
#include "Runtime/BookApplication.h"
#include "Runtime/BookResourceManager.h"

#include <jni.h>

#include <algorithm>
#include <functional>
#include <memory>

using quillon::BookApplication;
using quillon::BookResourceManager;
using quillon::jni::PhoneHost;
using quillon::jni::SurfaceFinger;
using quillon::jni::TouchPhase;
using quillon::jni::toUtf8;

namespace {
std::unique_ptr<BookApplication>& application() {
    static std::unique_ptr<BookApplication> app;
    return app;
}

quillon::jni::GlThread& glThread() {
    static quillon::jni::GlThread thread;
    return thread;
}

BookApplication* applicationFor(const char* entry) {
    BookApplication* app = BookApplication::getInstance();
    if (!app) engine::log("%s: the application is not there", entry);
    return app;
}

// Books live below the writable folder, which the start sets: before it nothing is asked of them.
bool booksReachable(const char* entry) {
    if (PhoneHost::get().isStarted()) return true;
    engine::log("%s: nativeInit has not run", entry);
    return false;
}

// The surface's entries and input mean nothing before the start: they are dropped then, not queued.
void onSurface(const char* entry, std::function<void()> work) {
    if (!glThread().isStarted()) {
        engine::log("%s: nativeInit has not run", entry);
        return;
    }
    glThread().run(entry, std::move(work));
}

std::vector<SurfaceFinger> fingersOf(JNIEnv* env, jintArray ids, jfloatArray xs, jfloatArray ys) {
    if (!ids || !xs || !ys) {
        engine::log("touch: no fingers given");
        return {};
    }
    const jsize count =
        std::min({env->GetArrayLength(ids), env->GetArrayLength(xs), env->GetArrayLength(ys)});
    if (count != env->GetArrayLength(ids) || count != env->GetArrayLength(xs) ||
        count != env->GetArrayLength(ys))
        engine::log("touch: the ids and points differ in number; %d fingers are taken",
                    static_cast<int>(count));
    std::vector<jint> id(static_cast<std::size_t>(count));
    std::vector<jfloat> x(id.size()), y(id.size());
    env->GetIntArrayRegion(ids, 0, count, id.data());
    env->GetFloatArrayRegion(xs, 0, count, x.data());
    env->GetFloatArrayRegion(ys, 0, count, y.data());
    std::vector<SurfaceFinger> fingers;
    for (std::size_t i = 0; i < id.size(); ++i)
        fingers.push_back({id[i], x[i], y[i]});
    return fingers;
}

void touches(const char* entry, TouchPhase phase, JNIEnv* env, jintArray ids, jfloatArray xs,
             jfloatArray ys) {
    onSurface(entry,
              [phase, fingers = fingersOf(env, ids, xs, ys)] { PhoneHost::get().touches(phase, fingers); });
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
    quillon::HostBridge::install(nullptr);
    if (application()) application()->shutDown();
    PhoneHost::get().end();
    engine::AudioEngine::reset();
    application().reset();
    quillon::jni::gl_env = nullptr;
    quillon::jni::javaVm = nullptr;
}

JNIEXPORT void JNICALL Java_com_corvane_quillon_QuillonActivity_launchBookWithID(
    JNIEnv* env, jobject, jstring bookId, jstring bookName, jstring packageUrl, jstring versionUrl,
    jstring splashUrl, jfloat effectsVolume, jfloat musicVolume, jboolean narrationEnabled,
    jboolean accelerometerAllowed) {
    glThread().run("launchBookWithID",
                   [id = toUtf8(env, bookId), name = toUtf8(env, bookName), package = toUtf8(env, packageUrl),
                    version = toUtf8(env, versionUrl), splash = toUtf8(env, splashUrl), effectsVolume,
                    musicVolume, narration = narrationEnabled == JNI_TRUE,
                    accelerometer = accelerometerAllowed == JNI_TRUE] {
                       // The calls back go through the GL thread's own environment.
                       quillon::jni::gl_env = quillon::jni::currentEnvironment();
                       if (!quillon::HostBridge::installed()) {
                           quillon::HostBridge::install(std::make_shared<quillon::jni::JniHostBridge>());
                       }
                       if (BookApplication* app = applicationFor("launchBookWithID")) {
                           PhoneHost::get().bookLaunched();
                           app->launchBook(id, name, package, version, splash, effectsVolume, musicVolume,
                                           narration, accelerometer);
                       }
                   });
}

JNIEXPORT void JNICALL Java_com_corvane_quillon_QuillonActivity_closeBook(JNIEnv*, jobject) {
    glThread().run("closeBook", [] {
        if (BookApplication* app = applicationFor("closeBook")) app->closeBook();
    });
}

JNIEXPORT jboolean JNICALL Java_com_corvane_quillon_BookManager_isBookDownloaded(JNIEnv* env, jobject,
                                                                                 jstring bookId) {
    return glThread().answer<bool>([id = toUtf8(env, bookId)] {
        return booksReachable("isBookDownloaded") &&
               BookResourceManager::getInstance().isLoadedBookWithId(id);
    })
               ? JNI_TRUE
               : JNI_FALSE;
}

JNIEXPORT void JNICALL Java_com_corvane_quillon_BookManager_deleteBook(JNIEnv* env, jobject, jstring bookId) {
    glThread().run("deleteBook", [id = toUtf8(env, bookId)] {
        if (booksReachable("deleteBook")) BookResourceManager::getInstance().removeBookWithId(id);
    });
}

JNIEXPORT void JNICALL Java_com_corvane_quillon_BookManager_deleteAllBooks(JNIEnv*, jobject) {
    glThread().run("deleteAllBooks", [] {
        if (booksReachable("deleteAllBooks")) BookResourceManager::getInstance().removeAllBooks();
    });
}

// The host's drawing surface. The host makes the GLES 2.0 context, keeps it current on its GL thread and
// shows each frame once nativeRender returns.
JNIEXPORT void JNICALL Java_com_corvane_quillon_QuillonSurface_nativeInit(JNIEnv* env, jobject, jint width,
                                                                          jint height, jstring storagePath,
                                                                          jstring assetsPath,
                                                                          jboolean loopbackSound) {
    std::string storage = toUtf8(env, storagePath);
    std::string assets = toUtf8(env, assetsPath);
    const bool loopback = loopbackSound == JNI_TRUE;
    const auto start = [=] { PhoneHost::get().start(width, height, storage, assets, loopback); };
    if (glThread().isStarted()) {
        glThread().run("nativeInit", start);
    } else {
        glThread().start(start);
    }
}

JNIEXPORT void JNICALL Java_com_corvane_quillon_QuillonSurface_nativeResize(JNIEnv*, jobject, jint width,
                                                                            jint height) {
    onSurface("nativeResize", [=] { PhoneHost::get().resize(width, height); });
}

JNIEXPORT void JNICALL Java_com_corvane_quillon_QuillonSurface_nativeContextRecreated(JNIEnv*, jobject,
                                                                                      jint width,
                                                                                      jint height) {
    onSurface("nativeContextRecreated", [=] { PhoneHost::get().contextRecreated(width, height); });
}

JNIEXPORT void JNICALL Java_com_corvane_quillon_QuillonSurface_nativeRender(JNIEnv*, jobject,
                                                                            jlong displayNanos) {
    // A frame belongs to the GL thread: one from elsewhere would draw into no surface.
    if (glThread().isStarted() && !glThread().isCurrent()) {
        engine::log("nativeRender: called off the GL thread; the frame is not run");
        return;
    }
    onSurface("nativeRender", [=] { PhoneHost::get().frame(displayNanos); });
}

JNIEXPORT void JNICALL Java_com_corvane_quillon_QuillonSurface_nativeTouchesBegin(JNIEnv* env, jobject,
                                                                                  jintArray ids,
                                                                                  jfloatArray xs,
                                                                                  jfloatArray ys) {
    touches("nativeTouchesBegin", TouchPhase::Down, env, ids, xs, ys);
}

JNIEXPORT void JNICALL Java_com_corvane_quillon_QuillonSurface_nativeTouchesMove(JNIEnv* env, jobject,
                                                                                 jintArray ids,
                                                                                 jfloatArray xs,
                                                                                 jfloatArray ys) {
    touches("nativeTouchesMove", TouchPhase::Move, env, ids, xs, ys);
}

JNIEXPORT void JNICALL Java_com_corvane_quillon_QuillonSurface_nativeTouchesEnd(JNIEnv* env, jobject,
                                                                                jintArray ids, jfloatArray xs,
                                                                                jfloatArray ys) {
    touches("nativeTouchesEnd", TouchPhase::Up, env, ids, xs, ys);
}

JNIEXPORT void JNICALL Java_com_corvane_quillon_QuillonSurface_nativeTouchesCancel(JNIEnv* env, jobject,
                                                                                   jintArray ids,
                                                                                   jfloatArray xs,
                                                                                   jfloatArray ys) {
    touches("nativeTouchesCancel", TouchPhase::Cancel, env, ids, xs, ys);
}

JNIEXPORT void JNICALL Java_com_corvane_quillon_QuillonSurface_nativeKey(JNIEnv*, jobject, jint keyCode,
                                                                         jboolean pressed) {
    onSurface("nativeKey", [=] { PhoneHost::get().key(keyCode, pressed == JNI_TRUE); });
}

JNIEXPORT void JNICALL Java_com_corvane_quillon_QuillonSurface_nativeAccelerometer(JNIEnv*, jobject, jfloat x,
                                                                                   jfloat y, jfloat z) {
    onSurface("nativeAccelerometer", [=] { PhoneHost::get().accelerometer(x, y, z); });
}

JNIEXPORT void JNICALL Java_com_corvane_quillon_QuillonSurface_nativeBackground(JNIEnv*, jobject) {
    glThread().run("nativeBackground", [] { PhoneHost::get().background(); });
}

JNIEXPORT void JNICALL Java_com_corvane_quillon_QuillonSurface_nativeForeground(JNIEnv*, jobject) {
    glThread().run("nativeForeground", [] { PhoneHost::get().foreground(); });
}

} // extern "C"
