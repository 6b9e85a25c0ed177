/*
 * Keeps the program's settings and requests in process-wide variables that the static methods read
 * and write; Reset puts back the values they start with. An address given to OpenURL must first
 * pass IsOpenableURL, is then recorded, and goes on to SDL only while the browser switch is on.
 * DefaultDataPath and DetectSystemLanguage just work out an answer and return it: until a caller
 * passes it to the matching setter, the getters go on reporting the old value.
 */
#include "engine/platform/Platform.h"

#include <SDL.h>

#include <cstdlib>

#include "engine/core/Log.h"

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
bool gOpensBrowser = false;
std::vector<std::string> gUrlRequests;

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    // Only `a` is folded, and only its ASCII letters, so `b` must be given in lower case: "HTTP"
    // matches "http", but "http" would not match "HTTP".
    for (size_t i = 0; i < a.size(); ++i) {
        char c = a[i];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != b[i]) return false;
    }
    return true;
}

bool Refuse(std::string* why, const char* reason) {
    if (why) *why = reason;
    return false;
}

// The address as a log line can show it: control and other unprintable bytes as \xNN.
std::string Printable(std::string_view url) {
    std::string out;
    for (const char ch : url) {
        // Where char is signed, a byte of 0x80 or more is negative and would give a negative index
        // into kHex below; as unsigned it stays within 0 to 255.
        const auto c = static_cast<unsigned char>(ch);
        if (c >= 0x20 && c < 0x7f) {
            out += ch;
        } else {
            static constexpr char kHex[] = "0123456789abcdef";
            out += "\\x";
            // High half first, then low: a newline, 0x0a, gives digits 0 and 10 and is written
            // \x0a.
            out += kHex[c >> 4];
            out += kHex[c & 15];
        }
    }
    return out;
}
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
    // Callers add their own '/', so "/data//" is stored as "/data". Stopping at one character
    // keeps the root "/" from becoming empty.
    while (path.size() > 1 && path.back() == '/')
        path.pop_back();
    gDataPath = std::move(path);
}

std::string Platform::DefaultDataPath(const std::string& appName) {
    // Only an absolute value counts; a relative or empty one falls through to HOME as if it were
    // unset.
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
        // SDL ends the list with an entry whose language is null, so an empty list keeps English.
        // Only the first, most preferred entry is looked at; its country is ignored.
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

bool Platform::IsOpenableURL(std::string_view url, std::string* why) {
    if (url.empty()) return Refuse(why, "empty");
    for (const char ch : url) {
        const auto c = static_cast<unsigned char>(ch);
        if (c <= 0x20 || c >= 0x7f)
            return Refuse(why, "whitespace, control or non-ASCII character");
    }
    // The first colon ends the scheme, so "example.com:80/x" has the scheme "example.com" and is
    // refused by the next test, not by this one.
    const size_t colon = url.find(':');
    if (colon == std::string_view::npos) return Refuse(why, "no scheme (a relative address)");
    const std::string_view scheme = url.substr(0, colon);
    if (!EqualsIgnoringCase(scheme, "http") && !EqualsIgnoringCase(scheme, "https"))
        return Refuse(why, "scheme other than http or https");
    const std::string_view rest = url.substr(colon + 1);
    if (rest.substr(0, 2) != "//") return Refuse(why, "no \"//\" after the scheme");
    // The authority runs from after "//" to the first '/', '?' or '#': in "//a.b/c" the slash is
    // at 5, so 5 - 2 = 3 characters, "a.b". With none of them the count becomes huge and substr
    // stops at the end of the text.
    const std::string_view authority = rest.substr(2, rest.find_first_of("/?#", 2) - 2);
    // User information before the last '@' is not the host: "u@h:80" leaves "h:80", while "u@" and
    // ":80" leave no host name and are refused.
    const size_t at = authority.rfind('@');
    const std::string_view host =
        at == std::string_view::npos ? authority : authority.substr(at + 1);
    if (host.empty() || host.front() == ':') return Refuse(why, "no host");
    return true;
}

bool Platform::OpenURL(std::string_view url) {
    std::string why;
    if (!IsOpenableURL(url, &why)) {
        Log::Warning("OpenURL: refused \"{}\": {}", Printable(url), why);
        return false;
    }
    // Recorded before the switch is tested, so a run without a browser lists it too. The copy also
    // supplies the terminating zero that SDL needs and a string_view does not promise.
    gUrlRequests.emplace_back(url);
    if (!gOpensBrowser) {
        Log::Info("OpenURL: {} (no browser in this run)", gUrlRequests.back());
        return true;
    }
#if SDL_VERSION_ATLEAST(2, 0, 14)
    if (SDL_OpenURL(gUrlRequests.back().c_str()) != 0)
        Log::Warning("OpenURL: {} could not be opened: {}", gUrlRequests.back(), SDL_GetError());
#else
    Log::Warning("OpenURL: {} not opened: this SDL cannot open web pages", gUrlRequests.back());
#endif
    // A browser that failed to open has only been logged; the address was accepted and stays
    // recorded.
    return true;
}

void Platform::SetOpensBrowser(bool on) {
    gOpensBrowser = on;
}
bool Platform::opensBrowser() {
    return gOpensBrowser;
}
const std::vector<std::string>& Platform::urlRequests() {
    return gUrlRequests;
}

void Platform::Reset() {
    gDataPath.clear();
    gLanguage = Language::English;
    gDebugBuild = kBuiltForDebug;
    gQuit = false;
    gOpensBrowser = false;
    gUrlRequests.clear();
}

}  // namespace engine
