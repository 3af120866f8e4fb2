#pragma once
// Sound effects and looping music through SDL2_mixer. The device opens once (init); every
// call stays valid when the device or a file is missing: that sound is then simply silent.
// Failures are reported once as "[audio] ..." lines on stderr; nothing here stops the program.
// One thread only.
#include <array>

namespace audio {

enum Sfx : int { Click = 0, Pickup = 1, Drop = 2, Snap = 3, Success = 4 };
constexpr std::array<Sfx, 5> kAllSfx = {Click, Pickup, Drop, Snap, Success};

bool init();  // opens the device and loads the files; true when open (also when files are missing
              // or already open)
void shutdown();  // stops everything, frees the sounds, closes the device; nothing when closed
void setEnabled(bool on);       // the sound switch; off halts the music and forgets the wish for it
void setMusicVolume(double v);  // clamped to 0..1, stored, sent to the mixer when open
void setSfxVolume(double v);    // clamped to 0..1, stored, applied by each play
void play(
    Sfx e);  // one effect once, on a free channel; nothing when closed, off, silent or not loaded
void startMusic();  // records the wish for music; starts the loop when open, on, loaded and not
                    // playing
void stopMusic();   // halts the music and forgets the wish

// Read-only view of the state, for diagnostics and tests.
bool isOpen();             // the device is open and the files were loaded
bool enabled();            // the sound switch
double musicVolume();      // stored music volume, 0..1
double sfxVolume();        // stored effects volume, 0..1
bool musicWanted();        // music asked for and not stopped since
bool musicLoaded();        // the music track is loaded
bool effectLoaded(Sfx e);  // a chunk for e is loaded
int playRequests(
    Sfx e);  // play(e) calls so far, also those that sounded nothing (closed, off, silent)

}  // namespace audio
