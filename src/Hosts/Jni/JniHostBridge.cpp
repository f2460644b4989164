#include "Hosts/Jni/JniHostBridge.h"

#include "Engine/Core/Log.h"
#include "Hosts/Jni/JniText.h"

#include <initializer_list>
#include <vector>

namespace quillon::jni {

JNIEnv* gl_env = nullptr;
JavaVM* javaVm = nullptr;

namespace {
// An environment is good only on the thread it belongs to: a call made on another thread takes that
// thread's own, and one from a thread the machine does not know is dropped.
JNIEnv* environment(const char* method) {
    JNIEnv* env = nullptr;
    if (javaVm && javaVm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_6) == JNI_OK) return env;
    if (!javaVm && gl_env) return gl_env;
    engine::log("%s: this thread cannot call the host", method);
    return nullptr;
}

} // namespace

JNIEnv* currentEnvironment() {
    JNIEnv* env = nullptr;
    if (javaVm && javaVm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_6) == JNI_OK) return env;
    return nullptr;
}

namespace {
bool clearException(JNIEnv* env) {
    if (!env->ExceptionCheck()) return false;
    env->ExceptionDescribe();
    env->ExceptionClear();
    return true;
}

// Looks the class and the static method up, calls it with the arguments, and deletes every local
// reference it made. Strings among the arguments are made by the caller and deleted here.
void callStatic(JNIEnv* env, const char* method, const char* signature,
                std::initializer_list<jvalue> arguments,
                std::initializer_list<jobject> localReferences = {}) {
    jclass activity = env->FindClass(JniHostBridge::activityClass);
    if (!activity) {
        clearException(env);
        engine::log("%s: the class %s is not there", method, JniHostBridge::activityClass);
    } else if (jmethodID id = env->GetStaticMethodID(activity, method, signature); !id) {
        clearException(env);
        engine::log("%s: the host has no static method %s%s", method, method, signature);
    } else {
        const std::vector<jvalue> values(arguments);
        env->CallStaticVoidMethodA(activity, id, values.data());
        if (clearException(env)) engine::log("%s: the host's call-back failed", method);
    }
    for (jobject reference : localReferences) {
        if (reference) env->DeleteLocalRef(reference);
    }
    if (activity) env->DeleteLocalRef(activity);
}

jvalue objectValue(jobject object) {
    jvalue value;
    value.l = object;
    return value;
}
} // namespace

void JniHostBridge::updateBookHeader(const std::string& title, const std::string& subtitle) {
    JNIEnv* env = environment("updateHeader");
    if (!env) return;
    jstring javaTitle = toJava(env, title);
    jstring javaSubtitle = toJava(env, subtitle);
    callStatic(env, "updateHeader", "(Ljava/lang/String;Ljava/lang/String;)V",
               {objectValue(javaTitle), objectValue(javaSubtitle)}, {javaTitle, javaSubtitle});
}

void JniHostBridge::closeBook() {
    if (JNIEnv* env = environment("close")) callStatic(env, "close", "()V", {});
}

void JniHostBridge::setTitleBarHidden(bool hidden) {
    JNIEnv* env = environment("setTitleBarHidden");
    if (!env) return;
    jvalue value;
    value.z = hidden ? JNI_TRUE : JNI_FALSE;
    callStatic(env, "setTitleBarHidden", "(Z)V", {value});
}

void JniHostBridge::saveImage(const std::string& path) {
    JNIEnv* env = environment("saveImage");
    if (!env) return;
    jstring javaPath = toJava(env, path);
    callStatic(env, "saveImage", "(Ljava/lang/String;)V", {objectValue(javaPath)}, {javaPath});
}

void JniHostBridge::vibrate(float seconds) {
    JNIEnv* env = environment("vibrate");
    if (!env) return;
    jvalue value;
    value.f = seconds;
    callStatic(env, "vibrate", "(F)V", {value});
}

void JniHostBridge::setAccelerometerEnabled(bool enabled) {
    JNIEnv* env = environment("setAccelerometerEnabled");
    if (!env) return;
    jvalue value;
    value.z = enabled ? JNI_TRUE : JNI_FALSE;
    callStatic(env, "setAccelerometerEnabled", "(Z)V", {value});
}

} // namespace quillon::jni
