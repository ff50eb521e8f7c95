/*
 * Ties each entry to its handle by id, so withdrawing one leaves other entries of the same type
 * findable.
 */
#include "platform/engine/Registry.h"

#include <algorithm>

namespace kes {

Registry::Registration& Registry::Registration::operator=(Registration&& other) noexcept {
    if (this == &other) return *this;
    reset();
    registry_ = other.registry_;
    id_ = other.id_;
    // The source must let go, or its destructor would withdraw the entry now held here.
    other.registry_ = nullptr;
    return *this;
}

void Registry::Registration::reset() {
    if (!registry_) return;
    registry_->remove(id_);
    registry_ = nullptr;
}

void Registry::remove(std::uint64_t id) {
    std::erase_if(entries_, [id](const Entry& e) { return e.id == id; });
}

}  // namespace kes
