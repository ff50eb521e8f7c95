/*
 * Keeps one list of handlers for the whole program and calls them in the order they subscribed.
 * The token returned by subscribe is the only key for removal, and tokens count up from 1.
 */
#include <utility>
#include <vector>

#include "kits/indicators/Indicators.h"

namespace kes {

namespace {

struct Listener {
    int token;
    TargetStateEvent::Handler handler;
};

std::vector<Listener>& listeners() {
    static std::vector<Listener> list;
    return list;
}

int& nextToken() {
    static int token = 1;
    return token;
}

}  // namespace

int TargetStateEvent::subscribe(Handler handler) {
    const int token = nextToken()++;
    listeners().push_back({token, std::move(handler)});
    return token;
}

void TargetStateEvent::unsubscribe(int token) {
    auto& list = listeners();
    std::erase_if(list, [token](const Listener& l) { return l.token == token; });
}

bool TargetStateEvent::raise(IndicatorTarget& target, bool active) {
    // A listener may unsubscribe while it is called.
    const auto snapshot = listeners();
    // Looping over the copy means a handler removed by an earlier one is still called in this
    // round, while one added meanwhile waits for the next raise.
    for (const auto& l : snapshot) l.handler(target, active);
    return !snapshot.empty();
}

int TargetStateEvent::listenerCount() {
    return static_cast<int>(listeners().size());
}

}  // namespace kes
