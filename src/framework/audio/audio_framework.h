#pragma once

namespace framework {

// Names the audio components for scene files: AudioToggle, ButtonClickSound.
void RegisterAudioFrameworkComponents();

}  // namespace framework
