#pragma once

#include "Engine/Actions/ActionInterval.h"

#include <memory>
#include <string>

namespace quillon {

class RunningBook;

// Fades a whole channel of the audio player, the music ("background") or the effects (any other type),
// from the volume it has when the fade starts to a target, optionally pausing that channel at the end.
// Volumes are the book's, 0 to 1; the channel gets them times the host's volume for it. While the
// book's sound player is muted the fade leaves the channel silent. A fade that goes before its end (its
// node leaves the stage with its page) leaves the channel where it was going, through the book's sound
// player.
class QLAudioFade : public engine::ActionInterval {
public:
    // With zeroFirst the channel is silenced at once, so that a fade-in starts from nothing.
    static std::shared_ptr<QLAudioFade> create(RunningBook& book, float duration, float targetVolume,
                                               bool pauseAtEnd, const std::string& audioType, bool zeroFirst);
    QLAudioFade(RunningBook& book, float duration, float targetVolume, bool pauseAtEnd,
                std::string audioType);
    ~QLAudioFade() override = default;

    std::shared_ptr<engine::Action> clone() const override;
    void startWithTarget(engine::Node* target) override;
    // Also when the fade is over; pauses the channel when asked to.
    void stop() override;
    void update(float t) override;

    // Leaves the channel where a fade of it ends: at the target volume (silent while the book's sound
    // player is muted), and paused when asked.
    static void endChannel(RunningBook& book, const std::string& audioType, float targetVolume,
                           bool pauseAtEnd);

    float getTargetVolume() const { return targetVolume_; }
    float getStartVolume() const { return startVolume_; }
    const std::string& getAudioType() const { return audioType_; }
    bool getPauseAtEnd() const { return pauseAtEnd_; }

private:
    // The book whose host volumes and mute state the fade follows.
    RunningBook& book_;
    float targetVolume_ = 0.0f;
    float startVolume_ = 0.0f;
    std::string audioType_ = "background";
    bool pauseAtEnd_ = false;
};

} // namespace quillon
