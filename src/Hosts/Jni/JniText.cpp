#include "Hosts/Jni/JniText.h"

#include "Engine/Core/Utf8.h"

namespace quillon::jni {

std::string toUtf8(JNIEnv* env, jstring text) {
    if (!text) return {};
    static_assert(sizeof(jchar) == sizeof(char16_t));
    std::u16string units(static_cast<std::size_t>(env->GetStringLength(text)), u'\0');
    env->GetStringRegion(text, 0, static_cast<jsize>(units.size()), reinterpret_cast<jchar*>(units.data()));
    return engine::utf16ToUtf8(units);
}

jstring toJava(JNIEnv* env, const std::string& text) {
    const std::u16string units = engine::utf8ToUtf16(text);
    jstring result =
        env->NewString(reinterpret_cast<const jchar*>(units.data()), static_cast<jsize>(units.size()));
    if (!result && env->ExceptionCheck()) env->ExceptionClear();
    return result;
}

} // namespace quillon::jni
