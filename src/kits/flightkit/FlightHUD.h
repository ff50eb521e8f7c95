#pragma once
// The jet's heads-up display: the cockpit views it offers the camera rig, the airspeed and
// ammunition labels, and the lock marker drawn over the target the selected launcher has
// locked (in the lock picture of that launcher; hidden when it has none).
#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Object.h"

namespace kes {

class Image;
class Text;

class FlightHUD : public Component {
public:
    std::vector<Ref<GameObject>> CockpitCamera;
    Ref<Text> SpeedText;
    Ref<Text> AmmoText;
    Ref<Image> LockMarker;

    void lateUpdate() override;

private:
    void placeLockMarker();
};

// "540 km/h" for an airspeed in units (metres) per second.
std::string speedLabel(float unitsPerSecond);

}  // namespace kes
