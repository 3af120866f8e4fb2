#pragma once
// Test sounds made at test time: a plain PCM WAV, and an Ogg Vorbis track encoded with
// libvorbisenc (the music loader picks its decoder from the ".ogg" name, so the track must
// really be Ogg Vorbis; the effect loader looks at the content and takes the WAV).
#include <string>

namespace testsound {
std::string wav(double seconds);                               // mono 16-bit 22050 Hz square wave
bool writeOggVorbis(const std::string& path, double seconds);  // stereo 44100 Hz tone
}  // namespace testsound
