/*
 * Plays short sound effects and one looping music track through SDL2_mixer, with everything kept
 * in the single State behind st(). init opens the device and loads the files; while the device is
 * closed, the setters and startMusic only store what was asked. Music starts through
 * playMusicIfDue, which both startMusic and setEnabled call, while play looks up a preloaded chunk
 * and hands it to the mixer. The volumes, the sound switch and the request counts survive
 * shutdown, so a later init carries on with them.
 */
#include "platform/audio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <array>
#include <cstddef>
#include <cstdio>
#include <map>
#include <string>

#include "platform/paths.h"

namespace audio {
namespace {

constexpr const char* kMusicFile = "assets/audio/bgm_calm.ogg";
constexpr int kChannels = 16;
constexpr int kMixerMax = MIX_MAX_VOLUME;  // 128

const char* effectFile(Sfx e) {
  switch (e) {
    case Click:
      return "assets/audio/sfx_click.ogg";
    case Pickup:
      return "assets/audio/sfx_pickup.ogg";
    case Drop:
      return "assets/audio/sfx_drop.ogg";
    case Snap:
      return "assets/audio/sfx_snap.ogg";
    case Success:
      return "assets/audio/sfx_success.ogg";
  }
  // Reached only for a value outside the enumerators. A new effect needs a case here as well as an
  // entry in kAllSfx, which init walks to load the chunks.
  return "";
}

struct State {
  bool open = false;
  bool enabled = true;
  double musicVolume = 0.35;
  double sfxVolume = 0.75;
  bool musicWanted = false;
  Mix_Music* music = nullptr;
  // Holds only effects whose file loaded, so a missing key means silence. The chunks are owned
  // here until shutdown frees them.
  std::map<Sfx, Mix_Chunk*> chunks;
  std::array<int, kAllSfx.size()> playRequests{};  // per effect, whether it sounded or not
};

State& st() {
  static State s;
  return s;
}

// Any v outside 0..1 is brought to the nearer end; NaN counts as silence, so it can never
// reach the mixer's integer volume.
double clampVolume(double v) {
  if (!(v >= 0.0)) return 0.0;
  return v > 1.0 ? 1.0 : v;
}

// Expects v already clamped to 0..1. The cast truncates: 0.35 gives 44 (from 44.8), 0.75 gives 96,
// and anything below 1/128 becomes 0.
int mixerVolume(double v) { return static_cast<int>(v * kMixerMax); }

void playMusicIfDue() {
  State& s = st();
  // The playing check keeps a repeated startMusic from restarting the track at its beginning; -1
  // loops it without end.
  if (s.open && s.enabled && s.music && Mix_PlayingMusic() == 0) Mix_PlayMusic(s.music, -1);
}

}  // namespace

bool init() {
  State& s = st();
  if (s.open) return true;
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    std::fprintf(stderr, "[audio] kein Klang-Subsystem: %s\n", SDL_GetError());
    return false;
  }
  if (Mix_OpenAudio(44100, AUDIO_S16LSB, 2, 1024) != 0) {
    std::fprintf(stderr, "[audio] Mix_OpenAudio: %s\n", SDL_GetError());
    // Undoes the subsystem start above, so a failed init leaves nothing held and can be tried
    // again.
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
  }
  Mix_AllocateChannels(kChannels);
  for (Sfx e : kAllSfx) {
    const std::string path = paths::asset(effectFile(e));
    if (Mix_Chunk* chunk = Mix_LoadWAV(path.c_str())) {
      s.chunks[e] = chunk;
    } else {
      std::fprintf(stderr, "[audio] Effekt fehlt: %s (%s)\n", path.c_str(), SDL_GetError());
    }
  }
  const std::string musicPath = paths::asset(kMusicFile);
  s.music = Mix_LoadMUS(musicPath.c_str());
  if (!s.music)
    std::fprintf(stderr, "[audio] Musik fehlt: %s (%s)\n", musicPath.c_str(), SDL_GetError());
  // Must come before setMusicVolume, which passes the volume to the mixer only when open is set.
  s.open = true;
  setMusicVolume(s.musicVolume);
  return true;
}

void shutdown() {
  State& s = st();
  if (!s.open) return;
  s.open = false;
  s.musicWanted = false;
  Mix_HaltMusic();
  Mix_HaltChannel(-1);
  if (s.music) {
    Mix_FreeMusic(s.music);
    s.music = nullptr;
  }
  // Playback was halted above, so no channel still uses a chunk; the chunks are freed while the
  // mixer is still open.
  for (auto& entry : s.chunks) Mix_FreeChunk(entry.second);
  s.chunks.clear();
  Mix_CloseAudio();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void setEnabled(bool on) {
  State& s = st();
  s.enabled = on;
  if (!on) {
    // Switching off forgets the wish for music, so switching on alone stays quiet.
    s.musicWanted = false;
    if (s.open) Mix_HaltMusic();
    return;
  }
  // Matters when startMusic was called while the switch was off: the wish was stored, and the
  // music starts now.
  if (s.musicWanted) playMusicIfDue();
}

void setMusicVolume(double v) {
  State& s = st();
  s.musicVolume = clampVolume(v);
  if (s.open) Mix_VolumeMusic(mixerVolume(s.musicVolume));
}

void setSfxVolume(double v) { st().sfxVolume = clampVolume(v); }

void play(Sfx e) {
  State& s = st();
  // Counted before the early returns, so silent requests are included. The effect's value is the
  // index, 0 to 4; other values are not counted.
  if (e >= 0 && static_cast<std::size_t>(e) < s.playRequests.size()) ++s.playRequests[e];
  if (!s.open || !s.enabled || !(s.sfxVolume > 0.0)) return;
  const auto it = s.chunks.find(e);
  if (it == s.chunks.end()) return;
  // setSfxVolume only stores its value, so the chunk gets the current volume here, before each
  // play.
  Mix_VolumeChunk(it->second, mixerVolume(s.sfxVolume));
  Mix_PlayChannel(-1, it->second, 0);  // all channels busy: the mixer drops the sound
}

void startMusic() {
  st().musicWanted = true;
  playMusicIfDue();
}

void stopMusic() {
  State& s = st();
  s.musicWanted = false;
  if (s.open) Mix_HaltMusic();
}

bool isOpen() { return st().open; }
bool enabled() { return st().enabled; }
double musicVolume() { return st().musicVolume; }
double sfxVolume() { return st().sfxVolume; }
bool musicWanted() { return st().musicWanted; }
bool musicLoaded() { return st().music != nullptr; }
bool effectLoaded(Sfx e) { return st().chunks.count(e) != 0; }

int playRequests(Sfx e) {
  const State& s = st();
  return e >= 0 && static_cast<std::size_t>(e) < s.playRequests.size() ? s.playRequests[e] : 0;
}

}  // namespace audio
