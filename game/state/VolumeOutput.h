// Where GameController's volume settings go: the engine's audio player.
#pragma once

namespace volume_output {

void setMusicVolume(float volume);
void setEffectsVolume(float volume);

}  // namespace volume_output
