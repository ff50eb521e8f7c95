#pragma once
// Components of one kind that are enabled now, in the order they were enabled. The
// components keep it themselves (onEnable, onDisable, onDestroy), so that what asks for
// them every frame searches no objects.
#include <algorithm>
#include <vector>

namespace kes {

template <class T>
class EnabledList {
public:
    static void add(T* c) {
        remove(c);
        items().push_back(c);
    }
    static void remove(T* c) { std::erase(items(), c); }
    static const std::vector<T*>& all() { return items(); }

private:
    static std::vector<T*>& items() {
        static std::vector<T*> list;
        return list;
    }
};

}  // namespace kes
