#pragma once
// Parts that one engine's game code looks up by type instead of through process-wide
// pointers: a level registers the answers the kits ask of it, for example. A part is
// registered for as long as the Registration handed back lives; the latest one of a type
// is the one found.
#include <cstdint>
#include <typeindex>
#include <utility>
#include <vector>

namespace kes {

class Registry {
public:
    // Withdraws its part when reset or destroyed. Held by the part's owner, which lives
    // no longer than the engine.
    class Registration {
    public:
        Registration() = default;
        Registration(Registration&& other) noexcept { *this = std::move(other); }
        Registration& operator=(Registration&& other) noexcept;
        Registration(const Registration&) = delete;
        Registration& operator=(const Registration&) = delete;
        ~Registration() { reset(); }
        void reset();
        explicit operator bool() const { return registry_ != nullptr; }

    private:
        friend class Registry;
        Registration(Registry* registry, std::uint64_t id) : registry_(registry), id_(id) {}
        Registry* registry_ = nullptr;
        std::uint64_t id_ = 0;
    };

    Registry() = default;
    Registry(const Registry&) = delete;
    Registry& operator=(const Registry&) = delete;

    template <class T>
    [[nodiscard]] Registration add(T& part) {
        entries_.push_back({std::type_index(typeid(T)), &part, ++lastId_});
        return Registration(this, lastId_);
    }
    // The latest part registered as T, or nullptr.
    template <class T>
    T* find() const {
        for (auto it = entries_.rbegin(); it != entries_.rend(); ++it)
            if (it->type == std::type_index(typeid(T))) return static_cast<T*>(it->part);
        return nullptr;
    }

private:
    struct Entry {
        std::type_index type;
        void* part;
        std::uint64_t id;
    };
    void remove(std::uint64_t id);
    std::vector<Entry> entries_;
    std::uint64_t lastId_ = 0;
};

}  // namespace kes
