/*
 * Advances a clock by unscaled frame time while playing, so a slowed or paused game does not hold
 * it back. Nothing is drawn here; time() tells which moment to show.
 */
#include "platform/render/VideoPlayer.h"

#include "platform/engine/Time.h"

namespace kes {

void VideoPlayer::play() {
    if (!playing_ && time_ >= length) time_ = 0.0;
    playing_ = true;
}
void VideoPlayer::pause() {
    playing_ = false;
}
void VideoPlayer::stop() {
    playing_ = false;
    time_ = 0.0;
}

void VideoPlayer::releaseTargetTexture() {
    if (targetTexture) targetTexture->release();
}

void VideoPlayer::onEnable() {
    EnabledListed::onEnable();
    if (playOnAwake) {
        time_ = 0.0;
        playing_ = true;
    }
}
void VideoPlayer::onDisable() {
    EnabledListed::onDisable();
    playing_ = false;
}

void VideoPlayer::update() {
    if (!playing_) return;
    time_ += Time::unscaledDeltaTime();
    if (time_ >= length) {
        // Looping drops the overshoot: with length 12, a time of 12.02 restarts at 0, not 0.02.
        if (isLooping)
            time_ = 0.0;
        else {
            time_ = length;
            playing_ = false;
        }
    }
}

}  // namespace kes
