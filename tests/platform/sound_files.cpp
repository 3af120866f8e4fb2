/*
 * Builds sound data in two ways: a WAV assembled byte by byte in memory, and a Vorbis track
 * encoded straight to a file. On the Vorbis path samples become analysis blocks, then packets,
 * then Ogg pages, and finished blocks are drained before more samples go in. The encoder objects
 * are set up in dependency order and cleared in reverse.
 */
#include "sound_files.h"

#include <vorbis/vorbisenc.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace testsound {
namespace {

void put16(std::string& s, uint16_t v) {
  s.push_back(char(v & 0xFF));
  s.push_back(char(v >> 8));
}
void put32(std::string& s, uint32_t v) {
  put16(s, uint16_t(v & 0xFFFF));
  put16(s, uint16_t(v >> 16));
}

// pageout yields a page only once enough data has gathered, while flush forces out whatever is
// left, so a short last page is not lost.
void writePages(ogg_stream_state* os, FILE* f, bool flush) {
  ogg_page page;
  while (flush ? ogg_stream_flush(os, &page) : ogg_stream_pageout(os, &page)) {
    std::fwrite(page.header, 1, size_t(page.header_len), f);
    std::fwrite(page.body, 1, size_t(page.body_len), f);
  }
}

}  // namespace

std::string wav(double seconds) {
  const uint32_t rate = 22050;
  const uint32_t n = uint32_t(seconds * rate);
  std::string data;
  // Each half wave lasts 50 samples, giving 22050 / 100 = 220.5 Hz; -6000 is stored as its two's
  // complement, 59536.
  for (uint32_t i = 0; i < n; ++i) put16(data, uint16_t((i / 50) % 2 ? 6000 : -6000));
  std::string out = "RIFF";
  // The RIFF size leaves out its own 8 bytes: 4 for WAVE, 24 for the fmt chunk and 8 for the data
  // header make 36.
  put32(out, 36 + uint32_t(data.size()));
  out += "WAVEfmt ";
  put32(out, 16);
  put16(out, 1);  // PCM
  put16(out, 1);  // mono
  put32(out, rate);
  put32(out, rate * 2);
  put16(out, 2);
  put16(out, 16);
  out += "data";
  put32(out, uint32_t(data.size()));
  return out + data;
}

bool writeOggVorbis(const std::string& path, double seconds) {
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  vorbis_info vi;
  vorbis_info_init(&vi);
  if (vorbis_encode_init_vbr(&vi, 2, 44100, 0.1f) != 0) {
    vorbis_info_clear(&vi);
    std::fclose(f);
    return false;
  }
  vorbis_comment vc;
  vorbis_comment_init(&vc);
  vorbis_dsp_state vd;
  vorbis_block vb;
  vorbis_analysis_init(&vd, &vi);
  vorbis_block_init(&vd, &vb);
  ogg_stream_state os;
  ogg_stream_init(&os, 1);

  ogg_packet header, comments, codebooks;
  vorbis_analysis_headerout(&vd, &vc, &header, &comments, &codebooks);
  ogg_stream_packetin(&os, &header);
  ogg_stream_packetin(&os, &comments);
  ogg_stream_packetin(&os, &codebooks);
  // Flushing here makes the audio start on a fresh page, as Ogg Vorbis requires after the headers.
  writePages(&os, f, true);

  const long total = long(seconds * 44100);
  const long chunk = 1024;
  long done = 0;
  for (bool ended = false; !ended;) {
    const long n = total - done < chunk ? total - done : chunk;
    if (n > 0) {
      float** buf = vorbis_analysis_buffer(&vd, int(n));
      for (long i = 0; i < n; ++i) {
        const float v = 0.3f * float(std::sin(2.0 * M_PI * 440.0 * double(done + i) / 44100.0));
        buf[0][i] = v;
        buf[1][i] = v;
      }
      vorbis_analysis_wrote(&vd, int(n));
      done += n;
    } else {
      vorbis_analysis_wrote(&vd, 0);  // end of stream
      ended = true;
    }
    while (vorbis_analysis_blockout(&vd, &vb) == 1) {
      vorbis_analysis(&vb, nullptr);
      vorbis_bitrate_addblock(&vb);
      ogg_packet packet;
      while (vorbis_bitrate_flushpacket(&vd, &packet)) {
        ogg_stream_packetin(&os, &packet);
        writePages(&os, f, false);
      }
    }
  }
  writePages(&os, f, true);

  ogg_stream_clear(&os);
  vorbis_block_clear(&vb);
  vorbis_dsp_clear(&vd);
  vorbis_comment_clear(&vc);
  vorbis_info_clear(&vi);
  // Buffered bytes may reach the disk only here, so a full disk can first show up in this result.
  return std::fclose(f) == 0;
}

}  // namespace testsound
