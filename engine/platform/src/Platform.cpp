#include "engine/platform/Platform.h"

#include <SDL.h>

#include <cstdlib>

namespace engine {
namespace {
std::string gDataPath;
Platform::Language gLanguage = Platform::Language::English;
#ifdef NDEBUG
constexpr bool kBuiltForDebug = false;
#else
constexpr bool kBuiltForDebug = true;
#endif
bool gDebugBuild = kBuiltForDebug;
bool gQuit = false;
}  // namespace

Platform::Kind Platform::kind() {
#if defined(__ANDROID__)
    return Kind::Android;
#elif defined(__APPLE__) && defined(TARGET_OS_IPHONE) && TARGET_OS_IPHONE
    return Kind::IPhone;
#else
    return Kind::Desktop;
#endif
}

const std::string& Platform::persistentDataPath() {
    return gDataPath;
}

void Platform::SetPersistentDataPath(std::string path) {
    while (path.size() > 1 && path.back() == '/')
        path.pop_back();
    gDataPath = std::move(path);
}

std::string Platform::DefaultDataPath(const std::string& appName) {
    if (const char* x = std::getenv("XDG_DATA_HOME"); x && *x == '/')
        return std::string(x) + "/" + appName;
    if (const char* h = std::getenv("HOME"); h && *h)
        return std::string(h) + "/.local/share/" + appName;
    return appName + "-data";
}

Platform::Language Platform::systemLanguage() {
    return gLanguage;
}
void Platform::SetSystemLanguage(Language l) {
    gLanguage = l;
}

Platform::Language Platform::DetectSystemLanguage() {
    Language result = Language::English;
    if (SDL_Locale* locales = SDL_GetPreferredLocales()) {
        if (locales[0].language) {
            std::string lang = locales[0].language;
            result = lang == "ja" ? Language::Japanese
                                  : (lang == "en" ? Language::English : Language::Other);
        }
        SDL_free(locales);
    }
    return result;
}

bool Platform::isDebugBuild() {
    return gDebugBuild;
}
void Platform::SetDebugBuild(bool on) {
    gDebugBuild = on;
}

void Platform::Quit() {
    gQuit = true;
}
bool Platform::quitRequested() {
    return gQuit;
}
bool Platform::builtForDebug() {
    return kBuiltForDebug;
}

void Platform::Reset() {
    gDataPath.clear();
    gLanguage = Language::English;
    gDebugBuild = kBuiltForDebug;
    gQuit = false;
}

}  // namespace engine
