/*
 * Copies the stored score into the label on every update, so a change shows without any
 * notification; an unset score reads 0.
 */
#include "effects/mytextt.h"

#include <string>

#include "platform/engine/GameObject.h"
#include "platform/store/KeyValueStore.h"
#include "platform/ui/Text.h"
#include "progress/StoreKeys.h"

namespace kes {

void mytextt::update() {
    if (auto* label = getComponent<Text>())
        label->text = std::to_string(KeyValueStore::current().getInt(keys::kScore, 0));
}

}  // namespace kes
