/*
 * Runs the content readers one after another and turns the first ContentError into a line on err
 * and a false result; an exception of an unrelated type passes through to the caller.
 */
#include "app/ContentCheck.h"

#include "analytics/GameServices.h"
#include "enemies/CloudsContent.h"
#include "levelplay/LevelContent.h"
#include "menus/MenuContent.h"
#include "platform/content/ContentReader.h"
#include "platform/input/InputMap.h"
#include "startup/StartupContent.h"

namespace kes {

bool checkContent(std::ostream& err) {
    try {
        gameContent();
        cloudsContent();
        menuContent();
        loadServiceSettings(contentDir());
        readInputMapFile(defaultInputMapFile());
        startupContent();
        return true;
    } catch (const ContentError& e) {
        err << "kestrovane: bad content: " << e.what() << "\n";
        return false;
    }
}

}  // namespace kes
