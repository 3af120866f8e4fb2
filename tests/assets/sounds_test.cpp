// Every sound file is Ogg Vorbis at 44.1 kHz, loads through SDL2_mixer the way the game
// loads it (effects as chunks, music as a stream), has the length its use needs, sits at a
// level that keeps the music under the effects, and the music loops without a jump.
#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include "asset_dir.h"

namespace {

using asset_test::assetPath;

constexpr int kRate = 44100;
constexpr int kChannels = 2;

struct SoundCase {
  const char* file;
  double minSeconds;
  double maxSeconds;
};

// Effects are short so they never pile up; the chime about two seconds; the music 1 to 2 min.
constexpr SoundCase kEffects[] = {
    {"assets/audio/sfx_click.ogg", 0.01, 0.15}, {"assets/audio/sfx_pickup.ogg", 0.03, 0.4},
    {"assets/audio/sfx_drop.ogg", 0.03, 0.5},   {"assets/audio/sfx_snap.ogg", 0.05, 0.5},
    {"assets/audio/sfx_success.ogg", 1.5, 2.5},
};
constexpr const char* kMusic = "assets/audio/bgm_calm.ogg";

// Channels and sample rate from the Vorbis identification header, the first packet of the
// first Ogg page: "\x01vorbis", version (4 bytes), channels (1), rate (4, little-endian).
bool vorbisFormat(const std::string& path, int* channels, long* rate) {
  std::ifstream in(path, std::ios::binary);
  std::string head(200, '\0');
  in.read(&head[0], static_cast<std::streamsize>(head.size()));
  head.resize(static_cast<size_t>(in.gcount()));
  if (head.compare(0, 4, "OggS") != 0) return false;
  const size_t at = head.find("\x01vorbis");
  if (at == std::string::npos || at + 16 > head.size()) return false;
  const auto* p = reinterpret_cast<const unsigned char*>(head.data() + at + 7);
  *channels = p[4];
  *rate = long(p[5]) | long(p[6]) << 8 | long(p[7]) << 16 | long(p[8]) << 24;
  return true;
}

struct Levels {
  double peakDb;
  double rmsDb;
};

Levels levelsOf(const Mix_Chunk* c) {
  const auto* s = reinterpret_cast<const int16_t*>(c->abuf);
  const size_t n = c->alen / sizeof(int16_t);
  double peak = 0, sum = 0;
  for (size_t i = 0; i < n; ++i) {
    const double v = s[i] / 32768.0;
    peak = std::max(peak, std::fabs(v));
    sum += v * v;
  }
  return {20 * std::log10(std::max(peak, 1e-9)), 10 * std::log10(std::max(sum / double(n), 1e-18))};
}

double seconds(const Mix_Chunk* c) { return c->alen / double(kRate * kChannels * sizeof(int16_t)); }

class SoundFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(SDL_Init(SDL_INIT_AUDIO), 0) << SDL_GetError();
    // The game's own device format, so the chunks below hold what it would play.
    ASSERT_EQ(Mix_OpenAudio(kRate, AUDIO_S16LSB, kChannels, 1024), 0) << Mix_GetError();
    int freq = 0, channels = 0;
    Uint16 format = 0;
    ASSERT_TRUE(Mix_QuerySpec(&freq, &format, &channels));
    ASSERT_EQ(freq, kRate);
    ASSERT_EQ(format, AUDIO_S16LSB);
    ASSERT_EQ(channels, kChannels);
  }
  void TearDown() override {
    Mix_CloseAudio();
    SDL_Quit();
  }
};

TEST_F(SoundFiles, AreOggVorbisAt44100Hz) {
  std::vector<std::string> all;
  for (const SoundCase& e : kEffects) all.push_back(e.file);
  all.push_back(kMusic);
  for (const std::string& f : all) {
    int channels = 0;
    long rate = 0;
    ASSERT_TRUE(vorbisFormat(assetPath(f), &channels, &rate)) << f << " is not Ogg Vorbis";
    EXPECT_EQ(rate, kRate) << f;
    EXPECT_TRUE(channels == 1 || channels == 2) << f;
  }
}

TEST_F(SoundFiles, EffectsLoadAsChunksOfTheirLength) {
  for (const SoundCase& e : kEffects) {
    Mix_Chunk* c = Mix_LoadWAV(assetPath(e.file).c_str());
    ASSERT_NE(c, nullptr) << e.file << ": " << Mix_GetError();
    EXPECT_GE(seconds(c), e.minSeconds) << e.file;
    EXPECT_LE(seconds(c), e.maxSeconds) << e.file;
    EXPECT_LT(levelsOf(c).peakDb, -0.5) << e.file << " reaches full scale";
    Mix_FreeChunk(c);
  }
}

TEST_F(SoundFiles, MusicLoadsAsAStreamOfOneToTwoMinutes) {
  Mix_Music* m = Mix_LoadMUS(assetPath(kMusic).c_str());
  ASSERT_NE(m, nullptr) << Mix_GetError();
  EXPECT_EQ(Mix_GetMusicType(m), MUS_OGG);
  const double duration = Mix_MusicDuration(m);
  EXPECT_GE(duration, 60.0);
  EXPECT_LE(duration, 120.0);
  EXPECT_EQ(Mix_PlayMusic(m, -1), 0) << Mix_GetError();
  Mix_HaltMusic();
  Mix_FreeMusic(m);
}

// Mixed at equal volume, the music must sit well under the effects: a quieter peak than any
// effect, and an average level clearly below that of every effect.
TEST_F(SoundFiles, MusicSitsUnderTheEffects) {
  Mix_Chunk* music = Mix_LoadWAV(assetPath(kMusic).c_str());
  ASSERT_NE(music, nullptr) << Mix_GetError();
  const Levels m = levelsOf(music);
  Mix_FreeChunk(music);
  for (const SoundCase& e : kEffects) {
    Mix_Chunk* c = Mix_LoadWAV(assetPath(e.file).c_str());
    ASSERT_NE(c, nullptr) << e.file;
    const Levels l = levelsOf(c);
    Mix_FreeChunk(c);
    EXPECT_LT(m.peakDb, l.peakDb - 3) << e.file;
    EXPECT_LT(m.rmsDb, l.rmsDb - 4) << e.file;
  }
  EXPECT_LT(m.rmsDb, -20.0);
  EXPECT_GT(m.rmsDb, -40.0) << "music too quiet to hear";
}

// Played in a loop, the last sample runs into the first: that step must be no larger than
// the ordinary steps inside the track (a click would be a jump far above them), and the
// track must neither fade out nor in at the seam.
TEST_F(SoundFiles, MusicLoopsWithoutAJumpAtTheSeam) {
  Mix_Chunk* c = Mix_LoadWAV(assetPath(kMusic).c_str());
  ASSERT_NE(c, nullptr) << Mix_GetError();
  const auto* s = reinterpret_cast<const int16_t*>(c->abuf);
  const size_t frames = c->alen / (kChannels * sizeof(int16_t));
  ASSERT_GT(frames, size_t(kRate));
  for (int ch = 0; ch < kChannels; ++ch) {
    std::vector<int> steps;
    steps.reserve(frames);
    for (size_t i = 1; i < frames; ++i)
      steps.push_back(std::abs(s[i * kChannels + ch] - s[(i - 1) * kChannels + ch]));
    std::nth_element(steps.begin(), steps.begin() + steps.size() * 99 / 100, steps.end());
    const int p99 = steps[steps.size() * 99 / 100];
    const int seam = std::abs(s[ch] - s[(frames - 1) * kChannels + ch]);
    EXPECT_LE(seam, p99) << "channel " << ch;

    // The last and the first 50 ms hold sound at a level like the rest of the track.
    auto rms = [&](size_t from, size_t count) {
      double sum = 0;
      for (size_t i = from; i < from + count; ++i)
        sum += double(s[i * kChannels + ch]) * s[i * kChannels + ch];
      return std::sqrt(sum / double(count));
    };
    const size_t win = kRate / 20;
    const double whole = rms(0, frames);
    EXPECT_GT(rms(0, win), whole * 0.1) << "fades in at the seam, channel " << ch;
    EXPECT_GT(rms(frames - win, win), whole * 0.1) << "fades out at the seam, channel " << ch;
  }
  Mix_FreeChunk(c);
}

}  // namespace
