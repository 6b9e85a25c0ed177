#pragma once
// What the program knows of the machine it runs on: the persistent data folder, the system
// language, the platform kind, the build flags, and quitting.
#include <string>

namespace engine {

class Platform {
public:
    enum class Kind { Android, IPhone, Desktop };
    enum class Language { Japanese, English, Other };

    static Kind kind();
    // Where the game keeps its files across runs, without a trailing '/'; created on first use
    // by whoever writes there.
    static const std::string& persistentDataPath();
    static void SetPersistentDataPath(std::string path);
    // $XDG_DATA_HOME/<app>, else ~/.local/share/<app>, else ./<app>-data.
    static std::string DefaultDataPath(const std::string& appName);

    static Language systemLanguage();
    static void SetSystemLanguage(Language l);
    // From SDL's preferred locales; English when the system names none.
    static Language DetectSystemLanguage();

    static bool isDebugBuild();
    static void SetDebugBuild(bool on);
    // Whether this program was compiled as a debug build: what isDebugBuild says unless set.
    static bool builtForDebug();
    static bool isEditor() { return false; }

    // Asks the program to end after the current frame.
    static void Quit();
    static bool quitRequested();
    // Back to how the program started: no data folder, English, the build's own kind, no quit.
    static void Reset();
};

}  // namespace engine
