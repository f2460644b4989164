#pragma once

#include <jni.h>

#include <string>

namespace quillon::jni {

// The virtual machine speaks UTF-16; the engine UTF-8. Bytes that are not UTF-8, and halves of a
// surrogate pair without the other half, become U+FFFD on the way, so that no text can upset either side.
std::string toUtf8(JNIEnv* env, jstring text);
// A new local reference; empty when the machine could not make the string (its exception is cleared).
jstring toJava(JNIEnv* env, const std::string& text);

} // namespace quillon::jni
