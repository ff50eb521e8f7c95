#pragma once
// Handlers that scene builders wire to widgets (a button's onClick, a slider's onValueChanged).
#include <functional>
#include <vector>

namespace kes {

template <class... Args>
class UiSignal {
public:
    using Handler = std::function<void(Args...)>;
    void addListener(Handler h) { handlers_.push_back(std::move(h)); }
    void removeAllListeners() { handlers_.clear(); }
    int listenerCount() const { return static_cast<int>(handlers_.size()); }
    // Calls every handler in the order they were added. A handler may add or clear
    // handlers; the ones present when the call began still run.
    void invoke(Args... args) const {
        const auto copy = handlers_;
        for (const auto& h : copy)
            if (h) h(args...);
    }

private:
    std::vector<Handler> handlers_;
};

}  // namespace kes
