#pragma once
// The boot delay: the first scene's controller. It silences the diagnostic log for the
// run and opens the splash scene after 6 s of scaled time.
#include "platform/engine/Component.h"

namespace kes {

class LoadLevel : public Component {
public:
    static constexpr double kBootSeconds = 6.0;
    static constexpr const char* kNextScene = "splashGameScene";

    void onEnable() override;
    void start() override;

private:
    Sequence openSplash();
};

// Switches the engine's log off for the rest of the run, unless KESTROVANE_LOG is set
// (development runs keep their diagnostics).
void silenceLogForTheRun();

}  // namespace kes
