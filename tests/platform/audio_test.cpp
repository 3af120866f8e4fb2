// Sound: the state machine of the audio component over SDL's dummy driver, with sound files
// written by the tests into an asset tree of their own. What the mixer was told is read back
// from SDL2_mixer itself (device format, channel count, music and chunk volumes, what plays).
#include "platform/audio.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <string>
#include <vector>

#include "scratch.h"
#include "sound_files.h"

namespace {

const char* const kEffectFiles[] = {"sfx_click.ogg", "sfx_pickup.ogg", "sfx_drop.ogg",
                                    "sfx_snap.ogg", "sfx_success.ogg"};

// One asset tree per process: the asset root is looked up once per run.
const std::string& assetRoot() {
  static const std::string root = [] {
    const std::string r = testutil::scratchDir();
    for (const char* sub : {"/assets", "/assets/fonts", "/assets/levels", "/assets/audio"})
      mkdir((r + sub).c_str(), 0755);
    setenv("MERVATIL_ASSET_DIR", r.c_str(), 1);
    return r;
  }();
  return root;
}

std::string audioPath(const std::string& file) { return assetRoot() + "/assets/audio/" + file; }

void writeSounds() {
  for (const char* f : kEffectFiles)
    ASSERT_TRUE(testutil::writeFile(audioPath(f), testsound::wav(1.5)));
  ASSERT_TRUE(testsound::writeOggVorbis(audioPath("bgm_calm.ogg"), 3.0));
}

int openCount() {
  int freq = 0, channels = 0;
  Uint16 format = 0;
  return Mix_QuerySpec(&freq, &format, &channels);
}

class AudioTest : public ::testing::Test {
 protected:
  void SetUp() override { writeSounds(); }
  void TearDown() override {
    // Back to the start state for the next case in this process.
    audio::shutdown();
    audio::setEnabled(true);
    audio::stopMusic();
    audio::setMusicVolume(0.35);
    audio::setSfxVolume(0.75);
  }
};

TEST_F(AudioTest, StartsClosedWithTheDocumentedDefaults) {
  EXPECT_FALSE(audio::isOpen());
  EXPECT_TRUE(audio::enabled());
  EXPECT_DOUBLE_EQ(audio::musicVolume(), 0.35);
  EXPECT_DOUBLE_EQ(audio::sfxVolume(), 0.75);
  EXPECT_FALSE(audio::musicWanted());
  EXPECT_FALSE(audio::musicLoaded());
}

TEST_F(AudioTest, BeforeInitSettersStoreAndNothingPlays) {
  audio::play(audio::Click);
  audio::setMusicVolume(0.5);
  audio::setSfxVolume(0.25);
  audio::startMusic();
  EXPECT_TRUE(audio::musicWanted());  // the wish is recorded even with no device
  EXPECT_DOUBLE_EQ(audio::musicVolume(), 0.5);
  EXPECT_DOUBLE_EQ(audio::sfxVolume(), 0.25);
  EXPECT_FALSE(audio::isOpen());
  EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u);  // nothing opened behind our back
  EXPECT_EQ(openCount(), 0);
  audio::stopMusic();
  EXPECT_FALSE(audio::musicWanted());
}

TEST_F(AudioTest, InitOpensTheDeviceOnceAndLoadsEveryFile) {
  ::testing::internal::CaptureStderr();
  ASSERT_TRUE(audio::init());
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
  EXPECT_TRUE(audio::isOpen());
  int freq = 0, channels = 0;
  Uint16 format = 0;
  EXPECT_EQ(Mix_QuerySpec(&freq, &format, &channels), 1);
  EXPECT_EQ(freq, 44100);
  EXPECT_EQ(format, AUDIO_S16LSB);
  EXPECT_EQ(channels, 2);
  EXPECT_EQ(Mix_AllocateChannels(-1), 16);
  for (audio::Sfx e : audio::kAllSfx) EXPECT_TRUE(audio::effectLoaded(e)) << e;
  EXPECT_TRUE(audio::musicLoaded());
  EXPECT_EQ(Mix_VolumeMusic(-1), 44);  // 0.35 x 128, fraction dropped
  EXPECT_EQ(Mix_PlayingMusic(), 0);    // opening alone starts no music

  EXPECT_TRUE(audio::init());
  EXPECT_EQ(openCount(), 1);
}

TEST_F(AudioTest, ShutdownClosesOnceAndInitOpensAgain) {
  ASSERT_TRUE(audio::init());
  audio::startMusic();
  audio::shutdown();
  EXPECT_FALSE(audio::isOpen());
  EXPECT_FALSE(audio::musicWanted());
  EXPECT_FALSE(audio::musicLoaded());
  EXPECT_FALSE(audio::effectLoaded(audio::Click));
  EXPECT_EQ(openCount(), 0);
  EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u);

  audio::shutdown();
  EXPECT_EQ(openCount(), 0);
  audio::play(audio::Click);  // closed again: nothing

  ASSERT_TRUE(audio::init());
  EXPECT_EQ(openCount(), 1);
  EXPECT_TRUE(audio::effectLoaded(audio::Click));
}

// Volumes: the stored value and what the mixer gets, (int)(v x 128).
TEST_F(AudioTest, VolumesAreClampedBeforeTheyReachTheMixer) {
  struct Row {
    double in, stored;
    int mixer;
  };
  const double inf = std::numeric_limits<double>::infinity();
  const std::vector<Row> rows = {
      {1.7, 1.0, 128},     {-0.2, 0.0, 0},   {std::nan(""), 0.0, 0}, {inf, 1.0, 128},
      {-inf, 0.0, 0},      {0.35, 0.35, 44}, {0.75, 0.75, 96},       {1.0, 1.0, 128},
      {0.999, 0.999, 127}, {0.0, 0.0, 0},
  };
  ASSERT_TRUE(audio::init());
  for (const Row& r : rows) {
    SCOPED_TRACE(r.in);
    audio::setMusicVolume(r.in);
    EXPECT_DOUBLE_EQ(audio::musicVolume(), r.stored);
    EXPECT_EQ(Mix_VolumeMusic(-1), r.mixer);

    audio::setSfxVolume(r.in);
    EXPECT_DOUBLE_EQ(audio::sfxVolume(), r.stored);
    Mix_HaltChannel(-1);
    audio::play(audio::Click);
    if (r.mixer == 0) {
      EXPECT_EQ(Mix_Playing(-1), 0);  // a silent effect is not played at all
    } else {
      ASSERT_EQ(Mix_Playing(-1), 1);
      EXPECT_EQ(Mix_VolumeChunk(Mix_GetChunk(0), -1), r.mixer);
    }
  }
}

TEST_F(AudioTest, VolumesSetWhileClosedApplyWhenTheDeviceOpens) {
  audio::setMusicVolume(1.7);
  audio::setSfxVolume(std::nan(""));
  ASSERT_TRUE(audio::init());
  EXPECT_EQ(Mix_VolumeMusic(-1), 128);
  audio::play(audio::Snap);
  EXPECT_EQ(Mix_Playing(-1), 0);
}

TEST_F(AudioTest, EffectsPlayOnlyWhileSoundIsOnAndAudible) {
  ASSERT_TRUE(audio::init());
  audio::play(audio::Pickup);
  EXPECT_EQ(Mix_Playing(-1), 1);
  audio::play(audio::Drop);
  EXPECT_EQ(Mix_Playing(-1), 2);  // a second free channel

  Mix_HaltChannel(-1);
  audio::setEnabled(false);
  audio::play(audio::Pickup);
  EXPECT_EQ(Mix_Playing(-1), 0);
  audio::setEnabled(true);
  audio::play(audio::Pickup);
  EXPECT_EQ(Mix_Playing(-1), 1);
}

TEST_F(AudioTest, AllChannelsBusyDropsTheSound) {
  ASSERT_TRUE(audio::init());
  for (int i = 0; i < 20; ++i) audio::play(audio::Click);
  EXPECT_EQ(Mix_Playing(-1), 16);
}

TEST_F(AudioTest, AMissingEffectIsReportedOnceAndStaysSilent) {
  ASSERT_EQ(std::remove(audioPath("sfx_drop.ogg").c_str()), 0);
  ::testing::internal::CaptureStderr();
  ASSERT_TRUE(audio::init());
  const std::string err = ::testing::internal::GetCapturedStderr();
  const std::string line = "[audio] Effekt fehlt: " + audioPath("sfx_drop.ogg") + " (";
  EXPECT_EQ(err.rfind(line, 0), 0u) << err;
  EXPECT_EQ(err.find('\n'), err.size() - 1) << "one line: " << err;
  EXPECT_EQ(err.substr(err.size() - 2), ")\n");

  EXPECT_FALSE(audio::effectLoaded(audio::Drop));
  audio::play(audio::Drop);
  EXPECT_EQ(Mix_Playing(-1), 0);
  for (audio::Sfx e : {audio::Click, audio::Pickup, audio::Snap, audio::Success}) audio::play(e);
  EXPECT_EQ(Mix_Playing(-1), 4);
}

TEST_F(AudioTest, MissingMusicIsReportedAndTheWishStillRecorded) {
  ASSERT_EQ(std::remove(audioPath("bgm_calm.ogg").c_str()), 0);
  ::testing::internal::CaptureStderr();
  ASSERT_TRUE(audio::init());
  const std::string err = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(err.rfind("[audio] Musik fehlt: " + audioPath("bgm_calm.ogg") + " (", 0), 0u) << err;
  EXPECT_FALSE(audio::musicLoaded());
  audio::startMusic();
  EXPECT_TRUE(audio::musicWanted());
  EXPECT_EQ(Mix_PlayingMusic(), 0);
  for (audio::Sfx e : audio::kAllSfx) EXPECT_TRUE(audio::effectLoaded(e));
}

TEST_F(AudioTest, StartMusicLoopsTheTrack) {
  ASSERT_TRUE(audio::init());
  audio::startMusic();
  EXPECT_TRUE(audio::musicWanted());
  EXPECT_EQ(Mix_PlayingMusic(), 1);
  audio::startMusic();  // already playing: left alone
  EXPECT_EQ(Mix_PlayingMusic(), 1);
  audio::stopMusic();
  EXPECT_EQ(Mix_PlayingMusic(), 0);
  EXPECT_FALSE(audio::musicWanted());
  audio::setEnabled(true);  // the wish is gone: switching on starts nothing
  EXPECT_EQ(Mix_PlayingMusic(), 0);
}

// Whether the music is heard again after its end, measured in what the mixer has sent to the
// device: the dummy driver takes the mixed sound in real time on SDL's audio thread, so the
// counters below are written there.
std::atomic<long> gMixedBytes{0};
std::atomic<int> gMusicEnded{0};
void SDLCALL countMixed(void*, Uint8*, int len) { gMixedBytes += len; }
void SDLCALL musicEnded() { ++gMusicEnded; }

struct MixerWatch {
  MixerWatch() {
    gMixedBytes = 0;
    gMusicEnded = 0;
    Mix_HookMusicFinished(musicEnded);
    Mix_SetPostMix(countMixed, nullptr);
  }
  ~MixerWatch() {
    Mix_SetPostMix(nullptr, nullptr);
    Mix_HookMusicFinished(nullptr);
  }
};

TEST_F(AudioTest, TheMusicIsHeardAgainAfterItsEnd) {
  const double kTrackS = 0.1;
  const long kBytesPerS = 44100 * 2 * 2;  // stereo, 16-bit samples
  ASSERT_TRUE(testsound::writeOggVorbis(audioPath("bgm_calm.ogg"), kTrackS));
  ASSERT_TRUE(audio::init());
  MixerWatch watch;
  audio::startMusic();
  ASSERT_EQ(Mix_PlayingMusic(), 1);
  gMixedBytes = 0;
  // Four lengths of the track: a track played once, or a few times, has ended by then.
  const long enough = long(4 * kTrackS * kBytesPerS);
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (gMixedBytes < enough && gMusicEnded == 0 && std::chrono::steady_clock::now() < deadline)
    SDL_Delay(5);
  EXPECT_EQ(gMusicEnded, 0) << "the music ended after " << double(gMixedBytes) / kBytesPerS
                            << " s of sound";
  EXPECT_EQ(Mix_PlayingMusic(), 1);
  if (gMusicEnded == 0) {
    EXPECT_GE(gMixedBytes, enough) << "the device took too little sound in 10 s";
  }
}

TEST_F(AudioTest, MusicAskedForWhileSoundIsOffStartsWhenSoundComesOn) {
  ASSERT_TRUE(audio::init());
  audio::setEnabled(false);
  audio::startMusic();
  EXPECT_EQ(Mix_PlayingMusic(), 0);
  EXPECT_TRUE(audio::musicWanted());
  audio::setEnabled(true);
  EXPECT_EQ(Mix_PlayingMusic(), 1);
}

TEST_F(AudioTest, SoundOffForgetsTheMusicSoOnAloneStaysQuiet) {
  ASSERT_TRUE(audio::init());
  audio::startMusic();
  ASSERT_EQ(Mix_PlayingMusic(), 1);
  audio::setEnabled(false);
  EXPECT_EQ(Mix_PlayingMusic(), 0);
  EXPECT_FALSE(audio::musicWanted());
  audio::setEnabled(true);
  EXPECT_EQ(Mix_PlayingMusic(), 0);
  audio::startMusic();  // what the settings page does after switching on
  EXPECT_EQ(Mix_PlayingMusic(), 1);
}

TEST_F(AudioTest, MusicWishedBeforeTheDeviceOpensWaitsForTheNextRequest) {
  audio::startMusic();
  ASSERT_TRUE(audio::init());
  EXPECT_EQ(Mix_PlayingMusic(), 0);  // opening plays nothing by itself
  audio::startMusic();
  EXPECT_EQ(Mix_PlayingMusic(), 1);
}

// A device that cannot open: checked in a forked child that names an audio driver that does
// not exist, because SDL reads the driver name when its audio subsystem starts. The child
// reports each failed check as one bit of its exit code and its stderr goes to a file.
constexpr const char* kNoDriver = "mervatil-no-such-driver";

int noDeviceChild() {
  setenv("SDL_AUDIODRIVER", kNoDriver, 1);
  int failed = 0;
  auto check = [&failed](bool ok, int bit) {
    if (!ok) failed |= 1 << bit;
  };
  check(!audio::init(), 0);
  check(!audio::isOpen(), 1);
  check(SDL_WasInit(SDL_INIT_AUDIO) == 0, 2);
  audio::setEnabled(false);
  audio::startMusic();
  audio::setEnabled(true);
  audio::setMusicVolume(2.0);
  audio::setSfxVolume(0.5);
  for (audio::Sfx e : audio::kAllSfx) audio::play(e);
  check(audio::musicWanted(), 3);
  check(audio::musicVolume() == 1.0, 4);
  check(!audio::musicLoaded() && !audio::effectLoaded(audio::Click), 5);
  check(openCount() == 0, 6);
  audio::shutdown();
  audio::shutdown();
  check(!audio::isOpen(), 7);
  return failed;
}

TEST_F(AudioTest, ADeviceThatCannotOpenLeavesEverythingCallable) {
  ASSERT_FALSE(audio::isOpen());
  const std::string errPath = testutil::scratchDir() + "/stderr.txt";
  std::fflush(nullptr);
  const pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    if (!std::freopen(errPath.c_str(), "w", stderr)) _exit(255);
    const int failed = noDeviceChild();
    std::fflush(nullptr);
    _exit(failed);
  }
  int status = 0;
  ASSERT_EQ(waitpid(pid, &status, 0), pid);
  const std::string err = testutil::readFile(errPath);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << "failed checks (bits): " << WEXITSTATUS(status) << "\n"
                                    << err;
  EXPECT_EQ(err.rfind("[audio] kein Klang-Subsystem: ", 0), 0u) << err;
  EXPECT_NE(err.find(kNoDriver), std::string::npos) << "the SDL reason names the driver: " << err;
  EXPECT_EQ(err.find('\n'), err.size() - 1) << "one line, no file tried: " << err;
}

}  // namespace
