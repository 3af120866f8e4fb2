"""Makes the game's own sounds with sox: five effects and the looping music track.

usage: make_sounds.py OUT [--inspect DIR]
  OUT        the asset folder for the sounds (assets/audio)
  --inspect  also writes a spectrogram PNG and the sox level statistics of every file

Everything is synthesised from sine, triangle, pluck and noise generators, so the sounds
are entirely the project's own: the effects are released under CC0 1.0, the music track
("Quiet Tiles") under CC BY 4.0. Deterministic: the same sox gives the same files.

Loudness: the effects are normalised to fixed peaks (a frequent click quieter than the rare
success chime), the music to a peak well below them, so that at equal volume settings the
effects stand clearly above the music.
"""

import argparse
import os
import shutil
import subprocess
import sys
import tempfile

RATE = 44100
# Peak levels in dBFS after normalising.
PEAK = {
    "sfx_click": -10.0,
    "sfx_pickup": -8.0,
    "sfx_drop": -7.0,
    "sfx_snap": -4.0,
    "sfx_success": -3.0,
    "bgm_calm": -15.0,
}
OGG_QUALITY = {"sfx": 5, "bgm": 3}   # Vorbis quality: about 160 kbit/s and 112 kbit/s stereo

# Music: 32 bars of four beats at 80 beats a minute, so the loop is exactly 96 s long.
BEAT_S = 0.75
BAR_S = 4 * BEAT_S
BARS = 32
LOOP_SAMPLES = round(BARS * BAR_S * RATE)


def sox(*args):
    # -R: repeatable, so noise, pluck and the Ogg stream serial come out the same each run
    subprocess.run(["sox", "-q", "-R", *map(str, args)], check=True)


def hz(note: str) -> float:
    """Frequency of a note name such as "C4", "F#3" or "Bb5" (A4 = 440 Hz)."""
    names = {"C": 0, "D": 2, "E": 4, "F": 5, "G": 7, "A": 9, "B": 11}
    semis = names[note[0]]
    rest = note[1:]
    if rest[0] == "#":
        semis, rest = semis + 1, rest[1:]
    elif rest[0] == "b":
        semis, rest = semis - 1, rest[1:]
    midi = 12 * (int(rest) + 1) + semis
    return 440.0 * 2 ** ((midi - 69) / 12)


def mono(path, *chain, voices=1):
    """One mono 32-bit float WAV from the null input through the synth and effects chain.

    With several voices the synth makes one channel per generator and the chain must remix
    them into one. synth writes at full scale, so the signal is lowered by 12 dB right after
    it: no filter of the chain and no later mix may clip (every file is normalised at the
    end anyway)."""
    chain = list(chain)
    first_effect = next((i for i, a in enumerate(chain) if a in _EFFECTS), len(chain))
    chain[first_effect:first_effect] = ["gain", -12]
    sox("-r", RATE, "-c", voices, "-n", "-c", 1, "-b", 32, "-e", "floating-point", path, *chain)


_EFFECTS = {"remix", "fade", "lowpass", "highpass"}


def mix(out, inputs, channels=1):
    """Mixes (path, gain, offset seconds) inputs into out, each at its own offset."""
    if len(inputs) == 1:   # sox -m needs two inputs at least
        path, gain, offset = inputs[0]
        sox("-v", gain, path, "-c", channels, "-b", "32", "-e", "floating-point", out,
            "pad", f"{offset:.6f}")
        return
    args = ["-m"]
    for path, gain, offset in inputs:
        if offset > 0:
            args += ["-v", gain, f"|sox {path} -p pad {offset:.6f}"]
        else:
            args += ["-v", gain, path]
    sox(*args, "-c", channels, "-b", "32", "-e", "floating-point", out)


def finish(src, out, name, quality):
    """Normalises src to the sound's peak and encodes it as Ogg Vorbis at 44.1 kHz."""
    sox(src, "-r", RATE, "-C", quality, out, "norm", PEAK[name])


# ----- effects -------------------------------------------------------------------------

def make_click(tmp, out):
    # A soft, short tick: two quiet partials with a 30 ms decay, the attack rounded so it
    # never pops.
    t = os.path.join(tmp, "click.wav")
    mono(t,
        "synth", 0.035, "sine", 1400, "sine", 2950, "remix", "1v0.8,2v0.3",
        "fade", "h", 0.002, 0.035, 0.031, "lowpass", 5000, voices=2)
    finish(t, out, "sfx_click", OGG_QUALITY["sfx"])


def make_pickup(tmp, out):
    # A light rising blip, as if the piece lifts off the table.
    t = os.path.join(tmp, "pickup.wav")
    mono(t,
        "synth", 0.11, "sine", "440:880", "sine", "880:1760", "remix", "1v0.8,2v0.15",
        "fade", "q", 0.006, 0.11, 0.08, "lowpass", 4000, voices=2)
    finish(t, out, "sfx_pickup", OGG_QUALITY["sfx"])


def make_drop(tmp, out):
    # A soft, low thud of cardboard on wood: a falling sine with a brief puff of dark noise.
    tone = os.path.join(tmp, "drop_tone.wav")
    puff = os.path.join(tmp, "drop_puff.wav")
    t = os.path.join(tmp, "drop.wav")
    mono(tone, "synth", 0.16, "sine", "260:120", "fade", "h", 0.003, 0.16, 0.14)
    mono(puff, "synth", 0.05, "brownnoise", "lowpass", 900, "fade", "h", 0.002, 0.05, 0.045)
    mix(t, [(tone, 1.0, 0), (puff, 0.5, 0)])
    finish(t, out, "sfx_drop", OGG_QUALITY["sfx"])


def make_snap(tmp, out):
    # The reward of a correct placement: a crisp tick, then a bright wooden "tock" with a
    # quiet fifth above it, all over in a fifth of a second.
    tick = os.path.join(tmp, "snap_tick.wav")
    tock = os.path.join(tmp, "snap_tock.wav")
    ring = os.path.join(tmp, "snap_ring.wav")
    t = os.path.join(tmp, "snap.wav")
    mono(tick, "synth", 0.012, "whitenoise", "highpass", 2500, "lowpass", 7000,
         "fade", "h", 0.001, 0.012, 0.010)
    mono(tock, "synth", 0.12, "sine", "1250:1150", "fade", "l", 0.002, 0.12, 0.11)
    mono(ring, "synth", 0.2, "pluck", hz("E6"), "lowpass", 5000, "fade", "l", 0.002, 0.2, 0.18)
    mix(t, [(tick, 0.7, 0), (tock, 1.0, 0.004), (ring, 0.35, 0.01)])
    finish(t, out, "sfx_snap", OGG_QUALITY["sfx"])


def bell(path, freq, seconds):
    # A bell-like tone: the fundamental with a slightly sharp octave and twelfth, decaying.
    mono(path,
        "synth", seconds, "sine", freq, "sine", freq * 2.003, "sine", freq * 3.01,
        "remix", "1v0.7,2v0.22,3v0.08", "fade", "h", 0.012,
        "fade", "l", 0, seconds, seconds - 0.012, voices=3)


def make_success(tmp, out):
    # A rising C major arpeggio that settles on a ringing chord, about two seconds.
    notes = [("C5", 0.00), ("E5", 0.11), ("G5", 0.22), ("C6", 0.33), ("E6", 0.50)]
    inputs = []
    for i, (note, start) in enumerate(notes):
        path = os.path.join(tmp, f"success_{i}.wav")
        bell(path, hz(note), 1.9 - start)
        inputs.append((path, 0.55 if i < 4 else 0.4, start))
    dry = os.path.join(tmp, "success_dry.wav")
    wet = os.path.join(tmp, "success.wav")
    mix(dry, inputs)
    # a little room, then a gentle fade so it ends at two seconds without a cut
    room = os.path.join(tmp, "success_room.wav")
    sox(dry, "-b", 32, "-e", "floating-point", room, "pad", 0, 0.3,
        "reverb", 40, 50, 60, 100, 0, -6, "remix", "-")
    sox(room, wet, "trim", 0, 2.0, "fade", "h", 0, 2.0, 0.35)
    finish(wet, out, "sfx_success", OGG_QUALITY["sfx"])


# ----- music -----------------------------------------------------------------------------

# An eight-bar progression, played four times: Cmaj7, Am7, Fmaj7, G6, Em7, Am7, Dm7, Gsus4.
CHORDS = [
    ("C2", ["C3", "G3", "B3", "E4"]),
    ("A1", ["A2", "E3", "G3", "C4"]),
    ("F1", ["F2", "C3", "E3", "A3"]),
    ("G1", ["G2", "D3", "E3", "B3"]),
    ("E2", ["E3", "G3", "B3", "D4"]),
    ("A1", ["A2", "E3", "G3", "C4"]),
    ("D2", ["D3", "F3", "A3", "C4"]),
    ("G1", ["G2", "C3", "D3", "F3"]),
]

# Melody motifs (beat within the bar, note) for each of the eight bars, in four variants:
# a sparse statement, a fuller answer, the statement an octave-shifted colour, and a sparse
# close whose last bar leads back into the first.
MOTIFS = [
    [[(0, "E5"), (2, "G5")], [(1, "C5"), (3, "E5")], [(0, "A4"), (2, "C5")], [(1, "D5")],
     [(0, "B4"), (2, "D5")], [(1, "C5"), (2.5, "E5")], [(0, "F5"), (2, "A5")], [(1, "G5")]],
    [[(0, "G5"), (1, "E5"), (2.5, "D5")], [(0, "C5"), (1.5, "E5"), (3, "A5")],
     [(0, "A5"), (1, "G5"), (2, "E5"), (3, "C5")], [(0.5, "D5"), (2, "B4")],
     [(0, "E5"), (1, "G5"), (2, "B5")], [(0, "A5"), (1.5, "G5"), (3, "E5")],
     [(0, "D5"), (1, "F5"), (2, "A5"), (3, "C6")], [(0, "B5"), (2, "G5")]],
    [[(0, "C6"), (2, "B5")], [(0.5, "A5"), (2, "E5")], [(0, "F5"), (1.5, "A5"), (3, "C6")],
     [(1, "B5"), (2.5, "G5")], [(0, "G5"), (2, "E5")], [(1, "C5"), (2, "E5"), (3, "G5")],
     [(0, "A5"), (2, "F5")], [(1, "D5"), (3, "G4")]],
    [[(0, "E5")], [(2, "C5")], [(0, "A4"), (2.5, "C5")], [(1, "B4")],
     [(0, "G4"), (2, "B4")], [(1, "A4")], [(0, "D5"), (2, "F5")], [(0, "G5"), (2, "D5"), (3, "B4")]],
]


def render_layer(tmp, name, notes, tail_s):
    """Mixes (path, gain, start seconds) notes, bar by bar, into a loop of LOOP_SAMPLES.

    Notes that ring past the end of the loop are folded back onto its start, so the end of
    the last bar flows into the first exactly as any bar flows into the next."""
    by_bar = [[] for _ in range(BARS)]
    for path, gain, start in notes:
        bar = int(start // BAR_S)
        by_bar[bar].append((path, gain, start - bar * BAR_S))
    bars = []
    for b, group in enumerate(by_bar):
        if not group:
            continue
        path = os.path.join(tmp, f"{name}_bar{b:02d}.wav")
        mix(path, group)
        bars.append((path, 1.0, b * BAR_S))
    full = os.path.join(tmp, f"{name}_full.wav")
    mix(full, bars)
    # pad to a known length (loop plus the longest tail), then fold the tail back
    padded = os.path.join(tmp, f"{name}_padded.wav")
    total = LOOP_SAMPLES + round(tail_s * RATE)
    longer = os.path.join(tmp, f"{name}_longer.wav")
    sox(full, longer, "pad", 0, tail_s + BAR_S)
    sox(longer, padded, "trim", 0, f"{total}s")
    head = os.path.join(tmp, f"{name}_head.wav")
    tail = os.path.join(tmp, f"{name}_tail.wav")
    sox(padded, head, "trim", 0, f"{LOOP_SAMPLES}s")
    sox(padded, tail, "trim", f"{LOOP_SAMPLES}s")
    loop = os.path.join(tmp, f"{name}_loop.wav")
    mix(loop, [(head, 1.0, 0), (tail, 1.0, 0)])
    return loop


def steady_reverb(tmp, name, loop, pan, reverb):
    """Stereo reverb of a loop as it sounds once it has been playing for a while.

    The loop is played three times through the reverb and the middle copy kept: its start
    holds the reverb tail of the copy before it, so the seam is as smooth as any bar line."""
    triple = os.path.join(tmp, f"{name}_x3.wav")
    sox(loop, loop, loop, triple)
    wet = os.path.join(tmp, f"{name}_wet.wav")
    left, right = 1 - pan, 1 + pan
    sox(triple, "-c", 2, "-b", 32, "-e", "floating-point", wet,
        "remix", f"1v{left:.3f}", f"1v{right:.3f}", "reverb", *reverb,
        "trim", f"{LOOP_SAMPLES}s", f"{LOOP_SAMPLES}s")
    return wet


def make_music(tmp, out):
    pad_notes, bass_notes, melody_notes = [], [], []
    counter = 0

    def note_file(prefix):
        nonlocal counter
        counter += 1
        return os.path.join(tmp, f"{prefix}_{counter:04d}.wav")

    for bar in range(BARS):
        root, chord = CHORDS[bar % len(CHORDS)]
        start = bar * BAR_S
        # Pad: each chord tone as two slightly detuned soft triangles, swelling in and
        # fading out across the next bar line.
        for tone in chord:
            f = hz(tone)
            path = note_file("pad")
            mono(path,
                "synth", 4.6, "triangle", f, "sine", f * 1.004, "remix", "1v0.5,2v0.5",
                "lowpass", 1400, "fade", "h", 1.3, 4.6, 2.2, voices=2)
            pad_notes.append((path, 0.16, start))
        # Bass: the root, soft and round, on beat one.
        path = note_file("bass")
        mono(path, "synth", 3.4, "sine", hz(root), "fade", "h", 0.04, 3.4, 1.8)
        bass_notes.append((path, 0.45, start))
        # Melody: plucked notes of the motif for this bar.
        motif = MOTIFS[bar // 8][bar % 8]
        for beat, tone in motif:
            path = note_file("mel")
            mono(path, "synth", 2.6, "pluck", hz(tone), "lowpass", 3500,
                 "fade", "l", 0.003, 2.6, 2.4)
            melody_notes.append((path, 0.30, start + beat * BEAT_S))

    pad = render_layer(tmp, "pad", pad_notes, tail_s=2.0)
    bass = render_layer(tmp, "bass", bass_notes, tail_s=1.0)
    melody = render_layer(tmp, "mel", melody_notes, tail_s=2.0)

    # reverb: reverberance, HF damping, room scale, stereo depth, pre-delay ms, wet gain dB
    pad_w = steady_reverb(tmp, "pad", pad, 0.0, (70, 60, 100, 100, 0, -3))
    bass_w = steady_reverb(tmp, "bass", bass, 0.0, (20, 70, 50, 0, 0, -10))
    mel_w = steady_reverb(tmp, "mel", melody, 0.15, (60, 40, 90, 100, 25, -2))

    master = os.path.join(tmp, "bgm_master.wav")
    # at half level each, so the sum stays clear of full scale before it is normalised
    mix(master, [(pad_w, 0.5, 0), (bass_w, 0.5, 0), (mel_w, 0.5, 0)], channels=2)
    eq = os.path.join(tmp, "bgm_eq.wav")
    # The highpass and lowpass start from silence, so their first samples differ from the
    # steady loop: filter three copies and keep the middle one, as for the reverb.
    triple = os.path.join(tmp, "bgm_x3.wav")
    sox(master, master, master, triple)
    sox(triple, "-b", 32, "-e", "floating-point", eq, "highpass", 35, "lowpass", 9000,
        "trim", f"{LOOP_SAMPLES}s", f"{LOOP_SAMPLES}s")
    finish(eq, out, "bgm_calm", OGG_QUALITY["bgm"])


def inspect(out_dir, inspect_dir):
    os.makedirs(inspect_dir, exist_ok=True)
    for name in sorted(PEAK):
        path = os.path.join(out_dir, name + ".ogg")
        png = os.path.join(inspect_dir, name + ".png")
        sox(path, "-n", "spectrogram", "-t", name, "-o", png)
        stats = subprocess.run(["sox", path, "-n", "stats"], capture_output=True, text=True).stderr
        keep = [line for line in stats.splitlines()
                if line.startswith(("Pk lev dB", "RMS lev dB", "Length s"))]
        print(f"  {name}: " + "; ".join(" ".join(line.split()) for line in keep))


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("out")
    parser.add_argument("--inspect")
    args = parser.parse_args()
    if shutil.which("sox") is None:
        sys.exit("make_sounds: sox is missing (tools/assets/install-deps installs it)")
    os.makedirs(args.out, exist_ok=True)
    with tempfile.TemporaryDirectory(prefix="mervatil-sounds.") as tmp:
        for name, make in [("sfx_click", make_click), ("sfx_pickup", make_pickup),
                           ("sfx_drop", make_drop), ("sfx_snap", make_snap),
                           ("sfx_success", make_success), ("bgm_calm", make_music)]:
            make(tmp, os.path.join(args.out, name + ".ogg"))
            print(f"  {name}.ogg", flush=True)
    if args.inspect:
        inspect(args.out, args.inspect)


if __name__ == "__main__":
    main()
