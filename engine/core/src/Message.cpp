/*
 * Turns message names into small ids and back: an id is the name's position in a shared deque that
 * only grows, so an id never changes meaning.
 */
#include "engine/core/Message.h"

#include <deque>
#include <unordered_map>

namespace engine {
namespace {
struct MessageNames {
    std::unordered_map<std::string, MessageId> ids;
    // A deque leaves its elements in place as it grows, so the references that MessageName returns
    // stay valid.
    std::deque<std::string> names{""};  // id 0 is "no message"
};
MessageNames& Names() {
    static MessageNames n;
    return n;
}
}  // namespace

MessageId InternMessage(std::string_view name) {
    if (name.empty()) return 0;
    MessageNames& n = Names();
    auto it = n.ids.find(std::string(name));
    if (it != n.ids.end()) return it->second;
    MessageId id = static_cast<MessageId>(n.names.size());
    n.names.emplace_back(name);
    n.ids.emplace(n.names.back(), id);
    return id;
}

const std::string& MessageName(MessageId id) {
    MessageNames& n = Names();
    static const std::string unknown = "?";
    return id < n.names.size() ? n.names[id] : unknown;
}

}  // namespace engine
