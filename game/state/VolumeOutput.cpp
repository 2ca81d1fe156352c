// Volume settings go to the engine's audio player.
#include "game/state/VolumeOutput.h"

#include "engine/services/audio_player.h"

namespace volume_output {

void setMusicVolume(float volume) {
    engine::AudioPlayer::instance().setMusicVolume(volume);
}

void setEffectsVolume(float volume) {
    engine::AudioPlayer::instance().setEffectsVolume(volume);
}

}  // namespace volume_output
