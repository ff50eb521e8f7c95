#pragma once
// Plays the short procedural title animation of the intro into a render texture while
// shown. Release the texture with releaseTargetTexture() when the surface is done.
#include <memory>
#include <vector>

#include "platform/engine/EnabledList.h"
#include "platform/render/Texture.h"

namespace kes {

class VideoPlayer : public EnabledListed<VideoPlayer> {
public:
    std::shared_ptr<RenderTexture> targetTexture;
    bool playOnAwake = true;  // starts each time it is shown
    bool isLooping = false;
    float length = 12.0f;  // seconds of animation
    // False when a camera of the clip films into targetTexture: the player then only keeps
    // the clip's time and the renderer leaves the texture to that camera.
    bool drawsTitleCard = true;

    void play();
    void pause();
    void stop();
    bool isPlaying() const { return playing_; }
    // Seconds into the animation (real time).
    double time() const { return time_; }
    // Frees the target texture's image (it is made again when the player draws next).
    void releaseTargetTexture();

    // Animation time last drawn into the texture (the renderer draws 30 pictures a second).
    double drawnTime = -1.0;

    void onEnable() override;
    void onDisable() override;
    void update() override;

private:
    bool playing_ = false;
    double time_ = 0.0;
};

}  // namespace kes
