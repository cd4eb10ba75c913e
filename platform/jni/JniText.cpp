/*
 * Converts text between UTF-8 and the VM's strings through a UTF-16 buffer, and checks or shortens
 * it for C strings and the log.
 */
#include "platform/jni/JniText.h"

#include "platform/jni/Utf16.h"

namespace platform {

jstring JniText::make(JNIEnv* env, const std::string& utf8) {
    std::u16string units = Utf16::fromUtf8(utf8);
    // The count goes along with the pointer, so a NUL inside the text does not end the string.
    return env->NewString(reinterpret_cast<const jchar*>(units.data()), jsize(units.size()));
}

std::string JniText::read(JNIEnv* env, jstring text) {
    if (!text) return {};
    jsize length = env->GetStringLength(text);
    std::u16string units(size_t(length), u'\0');
    // Copies into the buffer sized above, so no VM array is left to release.
    env->GetStringRegion(text, 0, length, reinterpret_cast<jchar*>(units.data()));
    return Utf16::toUtf8(units);
}

std::optional<std::string> JniText::readWord(JNIEnv* env, jstring text) {
    std::string word = read(env, text);
    if (word.find('\0') != std::string::npos) return std::nullopt;
    return word;
}

std::string JniText::forLog(const std::string& text, size_t maxBytes) {
    std::string out;
    size_t i = 0;
    while (i < text.size()) {
        // A whole character at a time (a lead byte and its 10xxxxxx continuation bytes).
        size_t end = i + 1;
        while (end < text.size() && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) ++end;
        std::string piece = text[i] == '\0' ? std::string("\\0") : text.substr(i, end - i);
        // A NUL counts as the two bytes written for it: with maxBytes 3, 'a', 'b', NUL stops after
        // "ab" and gives "ab... (3 bytes)".
        if (out.size() + piece.size() > maxBytes) break;
        out += piece;
        i = end;
    }
    if (i == text.size()) return out;
    return out + "... (" + std::to_string(text.size()) + " bytes)";
}

}  // namespace platform
