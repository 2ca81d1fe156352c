// Binds the audio player's sound names to the resource search paths. Header-only so that the
// services library itself does not depend on the resources library: the program that links
// both (the host, the game) calls it once at start-up.
#pragma once

#include "engine/resources/resource_files.h"
#include "engine/services/audio_player.h"

namespace engine {

inline void resolveAudioThroughResourceFiles(AudioPlayer& player = AudioPlayer::instance()) {
    player.setPathResolver(
        [](const std::string& name) { return ResourceFiles::instance().resolve(name); });
}

}  // namespace engine
