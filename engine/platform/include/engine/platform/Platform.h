#pragma once
// What the program knows of the machine it runs on: the persistent data folder, the system
// language, the platform kind, the build flags, opening a web page, and quitting.
#include <string>
#include <string_view>
#include <vector>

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

    // Opens a web page in the system's browser. Only an absolute http or https address is
    // opened (IsOpenableURL); anything else is refused with a warning, so no configured or
    // scene-set text can start a local file, a script or another program. Accepted addresses
    // are recorded in urlRequests(); they reach the browser only while opensBrowser() is set.
    // Returns whether the address was accepted.
    static bool OpenURL(std::string_view url);
    // The scheme, case-insensitive, is "http" or "https", followed by "//" and a host; every
    // character is printable ASCII (no whitespace or control characters, which a browser or
    // the system's opener may strip or split on). `why`, when given, says what failed.
    static bool IsOpenableURL(std::string_view url, std::string* why = nullptr);
    // Off after Reset, so headless runs and tests open nothing; the windowed program turns it
    // on.
    static void SetOpensBrowser(bool on);
    static bool opensBrowser();
    // Every accepted address since Reset, oldest first.
    static const std::vector<std::string>& urlRequests();

    // Asks the program to end after the current frame.
    static void Quit();
    static bool quitRequested();
    // Back to how the program started: no data folder, English, the build's own kind, no quit,
    // no browser and no recorded addresses.
    static void Reset();
};

}  // namespace engine
