#pragma once
// A component kind that keeps a list of its enabled components, in the order they were
// enabled, so that what asks for them every frame searches no objects. A kind derives from
// `EnabledListed<Kind>`; one that needs its own enable or disable steps calls these too.
#include <algorithm>
#include <vector>

#include "platform/engine/Component.h"

namespace kes {

template <class T>
class EnabledListed : public Component {
public:
    static const std::vector<T*>& enabledNow() { return items(); }

    void onEnable() override {
        leave();
        items().push_back(self());
    }
    void onDisable() override { leave(); }
    void onDestroy() override { leave(); }

private:
    T* self() { return static_cast<T*>(this); }
    void leave() { std::erase(items(), self()); }
    static std::vector<T*>& items() {
        static std::vector<T*> list;
        return list;
    }
};

}  // namespace kes
