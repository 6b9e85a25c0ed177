#pragma once
// The display language of the interface: Japanese on a Japanese system, English otherwise.
#include "engine/platform/Platform.h"

namespace edo {

inline bool IsJapaneseDisplay() {
    return engine::Platform::systemLanguage() == engine::Platform::Language::Japanese;
}

// The ending of a sprite's language variant.
inline const char* LanguageSuffix() {
    return IsJapaneseDisplay() ? "_jp" : "_en";
}

}  // namespace edo
