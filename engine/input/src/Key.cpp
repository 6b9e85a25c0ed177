/*
 * Converts between key values and their lower-case names through one table indexed by the key's
 * value. KeyName reads its entry directly and KeyFromName searches for it, so each undoes the
 * other.
 */
#include "engine/input/Key.h"

#include <array>

namespace engine {
namespace {

// Written out rather than built, so a name can never drift from its enumerator's position.
constexpr std::array<std::string_view, kKeyCount> kNames = {
    "none",    "a",        "b",        "c",         "d",          "e",          "f",
    "g",       "h",        "i",        "j",         "k",          "l",          "m",
    "n",       "o",        "p",        "q",         "r",          "s",          "t",
    "u",       "v",        "w",        "x",         "y",          "z",          "0",
    "1",       "2",        "3",        "4",         "5",          "6",          "7",
    "8",       "9",        "uparrow",  "downarrow", "leftarrow",  "rightarrow", "space",
    "enter",   "escape",   "tab",      "backspace", "delete",     "insert",     "home",
    "end",     "pageup",   "pagedown", "leftshift", "rightshift", "leftctrl",   "rightctrl",
    "leftalt", "rightalt", "f1",       "f2",        "f3",         "f4",         "f5",
    "f6",      "f7",       "f8",       "f9",        "f10",        "f11",        "f12",
    "back"};
// The array always has kKeyCount entries, so a missing name leaves the last one empty and stops
// the build. Two swapped names would still pass.
static_assert(kNames.back() == "back", "a key was added without its name");

}  // namespace

std::string_view KeyName(Key k) {
    // As an unsigned index, any value outside the table fails the one upper-bound test and reads
    // as "none".
    auto i = static_cast<size_t>(k);
    return i < kNames.size() ? kNames[i] : kNames[0];
}

Key KeyFromName(std::string_view name) {
    // Starts at 1 because "none" gives Key::None anyway, just like an unknown name. Matching is
    // exact: "Space" is not found.
    for (size_t i = 1; i < kNames.size(); ++i)
        if (kNames[i] == name) return static_cast<Key>(i);
    return Key::None;
}

}  // namespace engine
