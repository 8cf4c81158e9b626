// Sound samples (mono) and the two music loops (stereo), both OGG Vorbis,
// synthesised here. Samples peak well below full scale; loops wrap every
// note's tail round to their start, so they repeat without a seam.
#include <cmath>
#include <cstdio>
#include <cstring>
#include <functional>
#include <stdexcept>
#include <vector>
#include <vorbis/vorbisenc.h>
#include "tools/datagen/dg_draw.h"
#include "tools/datagen/dg_generators.h"

namespace {

// Frames per second for the synthesis as well as the encoder; pitch and length come out right only
// while both share it.
const int kRate = 44100;
using Samples = std::vector<double>;

// Rises in a straight line to 1 over attack seconds, then dies away exponentially; with attack
// 0.005 and decay 0.35 it is down to about 0.37 at 0.355 s. Before time 0 it is silent, so callers
// pass t - start to delay a sound.
double Env(double t, double attack, double decay) {
    if (t < 0) return 0;
    return t < attack ? t / attack : std::exp(-(t - attack) / decay);
}

// Calls fn once per sample, in order, with the time in seconds and one shared random source. The
// order matters, because noise callbacks carry their filter state from sample to sample.
Samples Make(double seconds, const std::function<double(double, DGRand&)>& fn, uint32_t seed) {
    DGRand rand(seed);
    Samples s(static_cast<size_t>(seconds * kRate));
    for (size_t i = 0; i < s.size(); ++i) s[i] = fn(static_cast<double>(i) / kRate, rand);
    return s;
}

// A one-pole low-pass over white noise, for crackles and whooshes.
struct Noise {
    double state = 0;
    // Moves state part of the way to a new random value: smooth near 1 gives a bright hiss, a
    // small value a dull rumble.
    double Next(DGRand& rand, double smooth) {
        state += (rand.Range(-1, 1) - state) * smooth;
        return state;
    }
};

double Tone(double f, double t) { return std::sin(2 * M_PI * f * t); }
// The partials sit slightly off the double and triple of f and die faster than the base tone,
// which sounds metallic at first and then pure. For negative t the exponentials grow, so a delayed
// bell must be multiplied by Env, which is 0 there.
double Bell(double f, double t) { return Tone(f, t) + 0.4 * Tone(f * 2.01, t) * std::exp(-t * 6) + 0.2 * Tone(f * 3.02, t) * std::exp(-t * 9); }

std::vector<uint8_t> EncodeOgg(const std::vector<float>& pcm, int channels, uint32_t serial);

// Normalises to the peak and fades the last few samples out; very short
// sounds get a tail of silence, since the decoder needs whole blocks.
std::vector<float> Finish(Samples s, double peak) {
    const size_t fade = std::min<size_t>(s.size(), 200);
    // The last sample becomes 0 and the one 100 before it half as loud, so the sound does not end
    // with a click. For a short sound this must precede the padding, or only silence would be
    // faded.
    for (size_t i = 0; i < fade; ++i) s[s.size() - 1 - i] *= static_cast<double>(i) / fade;
    if (s.size() < kRate / 8) s.resize(kRate / 8, 0.0);
    double m = 1e-9;
    for (double v : s) m = std::max(m, std::fabs(v));
    std::vector<float> out(s.size());
    for (size_t i = 0; i < s.size(); ++i) out[i] = static_cast<float>(s[i] / m * peak);
    return out;
}

// The noise is captured by copy in a mutable lambda, so a click starts with fresh filter state
// that lasts through its samples. The decay is a fifth of len, which brings it close to silence by
// the end.
Samples Click(double freq, double len) {
    Noise n;
    return Make(len, [=](double t, DGRand& r) mutable {
        return Env(t, 0.001, len * 0.2) * (0.6 * Tone(freq, t) + 0.4 * n.Next(r, 0.5));
    }, 1);
}

// Notes start step seconds apart in list order and ring on over the next ones. Four notes at step
// 0.11 with tail 0.9 put the closing chord at 0.44 s and the end at 1.34 s.
Samples Arpeggio(const std::vector<double>& notes, double step, double tail, bool down) {
    const double len = step * notes.size() + tail;
    return Make(len, [=](double t, DGRand&) {
        double v = 0;
        for (size_t i = 0; i < notes.size(); ++i) {
            const double start = i * step;
            const double f = notes[down ? i : i];
            v += Env(t - start, 0.005, 0.35) * Bell(f, t - start);
        }
        // A closing chord of the last three notes.
        const double cs = step * notes.size();
        // With fewer than three notes the chord takes them all; a plain size() - 3 would wrap
        // round, being unsigned.
        for (size_t i = notes.size() >= 3 ? notes.size() - 3 : 0; i < notes.size(); ++i)
            v += 0.5 * Env(t - cs, 0.01, tail * 0.5) * Bell(notes[i], t - cs);
        return v;
    }, 2);
}

void MakeSamples(DGOutput& out) {
    // The game tries ".ogg" first, so samples are stored that way.
    uint32_t serial = 0x534E4400;
    // Finishes, encodes and stores one mono sample. The serial goes up before each use, so the
    // streams differ, and inserting a sound changes the serials of those after it.
    auto wav = [&out, &serial](const char* pBase, const Samples& s, double peak) {
        out.WriteBytes(std::string("Sounds/") + pBase + ".ogg", EncodeOgg(Finish(s, peak), 1, ++serial));
    };
    wav("10", Click(2200, 0.05), 0.4);
    wav("13", Click(3200, 0.03), 0.25);
    wav("20", Make(0.09, [](double t, DGRand&) { return Env(t, 0.001, 0.02) * (Tone(1250, t) + 0.4 * Tone(2500, t)); }, 3), 0.4);
    wav("17", Make(0.32, [](double t, DGRand&) { return Env(t, 0.005, 0.12) * (Tone(110, t) + 0.5 * Tone(117, t) + 0.3 * Tone(220, t)); }, 4), 0.45);
    {
        Noise n;
        wav("14", Make(0.9, [n](double t, DGRand& r) mutable {
            const double crack = n.Next(r, 0.8) * Env(t, 0.002, 0.18);
            const double shards = Env(t - 0.05, 0.002, 0.25) * Bell(2600 - 1400 * t, t) * 0.35;
            return crack + shards;
        }, 5), 0.5);
    }
    for (int i = 1; i <= 10; ++i) {
        // Each pop is two semitones above the last: pop1 is based on 330 Hz, pop7 on 660 Hz and
        // pop10 on about 933 Hz.
        const double f = 330 * std::pow(2.0, (i - 1) * 2 / 12.0);
        char name[16];
        snprintf(name, sizeof(name), "pop%d", i);
        wav(name, Make(0.22, [f](double t, DGRand&) {
            const double sweep = f * (1 + 0.8 * std::min(1.0, t / 0.05));
            return Env(t, 0.003, 0.06) * (Tone(sweep, t) + 0.3 * Tone(sweep * 2, t));
        }, 6 + i), 0.45);
    }
    wav("12", Arpeggio({523.25, 659.25, 783.99, 1046.5}, 0.11, 0.9, false), 0.45);
    wav("15", Arpeggio({392.0, 349.23, 311.13, 261.63}, 0.2, 1.0, true), 0.45);
    wav("8", Arpeggio({587.33, 739.99, 880.0, 1174.66, 1479.98}, 0.08, 0.9, false), 0.45);
    wav("9", Arpeggio({440.0, 554.37, 659.25, 880.0}, 0.12, 1.1, false), 0.45);
    {
        Noise n;
        wav("3", Make(0.35, [n](double t, DGRand& r) mutable {  // hammer: thud and clink
            return Env(t, 0.002, 0.05) * (Tone(90, t) + 0.6 * n.Next(r, 0.3)) + 0.4 * Env(t - 0.02, 0.001, 0.12) * Bell(1800, t);
        }, 20), 0.45);
    }
    wav("4", Make(0.45, [](double t, DGRand&) {  // line blast: a zap sweeping down
        const double f = 2400 * std::exp(-t * 6) + 200;
        return Env(t, 0.003, 0.15) * (Tone(f, t) > 0 ? 0.7 : -0.7) * 0.6 + 0.4 * Env(t, 0.003, 0.2) * Tone(f * 0.5, t);
    }, 21), 0.35);
    {
        Noise n;
        wav("5", Make(1.0, [n](double t, DGRand& r) mutable {  // dynamite: boom
            return Env(t, 0.004, 0.3) * (n.Next(r, 0.12) * 2.0 + 0.8 * Tone(55 + 40 * std::exp(-t * 8), t));
        }, 22), 0.5);
    }
    {
        Noise n;
        wav("7", Make(0.8, [n](double t, DGRand& r) mutable {  // colour burn: a rushing flame
            // The smoothing swings between 0.05 and 0.45 a little over six times a second, which
            // makes the noise flicker.
            return std::sin(M_PI * std::min(1.0, t / 0.8)) * n.Next(r, 0.25 + 0.2 * std::sin(t * 40)) * 1.5;
        }, 23), 0.4);
    }
    wav("6", Make(0.7, [](double t, DGRand&) {  // shuffle: a rippling run
        const double f = 500 + 900 * t + 120 * std::sin(t * 60);
        return std::sin(M_PI * t / 0.7) * Tone(f, t) * (0.6 + 0.4 * Tone(12, t));
    }, 24), 0.4);
    wav("18", Make(0.12, [](double t, DGRand&) { return Env(t, 0.001, 0.03) * (Bell(1500, t) + 0.5 * Tone(3100, t)); }, 25), 0.35);
    wav("16", Make(0.4, [](double t, DGRand&) {  // lock closing: two metallic clunks
        return Env(t, 0.001, 0.05) * Bell(700, t) + Env(t - 0.09, 0.001, 0.08) * (Bell(520, t) + 0.5 * Tone(140, t));
    }, 26), 0.45);
    {
        Noise n;
        wav("21", Make(0.6, [n](double t, DGRand& r) mutable {  // lock breaking: a snap and ringing bits
            return Env(t, 0.001, 0.04) * n.Next(r, 0.9) + 0.5 * Env(t - 0.02, 0.002, 0.2) * (Bell(1900, t) + Bell(2450, t));
        }, 27), 0.45);
    }
}

// --- music -----------------------------------------------------------------------

struct Note {
    // beat is the start and beats the held length, both counted in beats; RenderLoop turns them
    // into seconds. freq is in hertz.
    double beat, beats, freq, gain;
    int voice;  // 0 soft pad, 1 plucked, 2 bass, 3 bell
};

// t is the time since the note began and len its held length, both in seconds. The pad holds until
// len and then fades; the bass decays from the start and is damped further after len; the plucked
// voice and the bell ignore len.
double Voice(int voice, double f, double t, double len) {
    switch (voice) {
        case 0: return std::min(1.0, t / 0.3) * std::exp(-std::max(0.0, t - len) * 4) * (Tone(f, t) + 0.3 * Tone(f * 2, t) + 0.15 * Tone(f * 1.5, t));
        case 1: return Env(t, 0.004, 0.35) * (Tone(f, t) + 0.5 * Tone(f * 2, t) * std::exp(-t * 5));
        case 2: return Env(t, 0.01, 0.5) * (Tone(f, t) + 0.35 * Tone(f * 2, t)) * (t < len ? 1 : std::exp(-(t - len) * 8));
        default: return Env(t, 0.002, 0.6) * Bell(f, t);
    }
}

// Renders notes into a stereo loop of the given length; tails wrap to the start.
std::vector<float> RenderLoop(const std::vector<Note>& notes, double bpm, int beats) {
    const double beatSec = 60.0 / bpm;
    const size_t frames = static_cast<size_t>(std::lround(beats * beatSec * kRate));
    std::vector<double> left(frames, 0), right(frames, 0);
    for (const Note& n : notes) {
        const double len = n.beats * beatSec;
        const size_t start = static_cast<size_t>(std::lround(n.beat * beatSec * kRate));
        const size_t count = static_cast<size_t>((len + 1.5) * kRate);
        // The bass stays in the middle. Other notes get a place between 0.2 and 0.8 from the sine
        // of their frequency, so a given pitch keeps its place.
        const double pan = n.voice == 2 ? 0.5 : 0.5 + 0.3 * std::sin(n.freq);
        for (size_t i = 0; i < count; ++i) {
            const double v = n.gain * Voice(n.voice, n.freq, static_cast<double>(i) / kRate, len);
            // 32 beats at 84 bpm make 1,008,000 frames; sample 1,008,500 is then added to frame
            // 500, on top of the notes already there.
            const size_t at = (start + i) % frames;
            left[at] += v * (1 - pan);
            right[at] += v * pan;
        }
    }
    double m = 1e-9;
    // One peak is taken over both channels, so the scaling does not shift the stereo balance.
    for (size_t i = 0; i < frames; ++i) m = std::max(m, std::max(std::fabs(left[i]), std::fabs(right[i])));
    std::vector<float> out(frames * 2);
    for (size_t i = 0; i < frames; ++i) {
        out[i * 2] = static_cast<float>(left[i] / m * 0.42);
        out[i * 2 + 1] = static_cast<float>(right[i] / m * 0.42);
    }
    return out;
}

// Note 69 is 440 Hz and twelve steps double it, so 57 gives 220 Hz and 60 about 261.6 Hz.
double Midi(int n) { return 440.0 * std::pow(2.0, (n - 69) / 12.0); }

std::vector<Note> MenuTune() {
    // C - Am - F - G, a slow arpeggio over a soft pad.
    const int chords[4][3] = {{60, 64, 67}, {57, 60, 64}, {53, 57, 60}, {55, 59, 62}};
    std::vector<Note> notes;
    for (int bar = 0; bar < 8; ++bar) {
        const int* c = chords[bar % 4];
        for (int k = 0; k < 3; ++k) notes.push_back({bar * 4.0, 4.0, Midi(c[k]), 0.12, 0});
        notes.push_back({bar * 4.0, 4.0, Midi(c[0] - 24), 0.25, 2});
        const int pattern[8] = {0, 1, 2, 1, 0, 2, 1, 2};
        for (int s = 0; s < 8; ++s) notes.push_back({bar * 4.0 + s * 0.5, 0.5, Midi(c[pattern[s]] + 12), 0.2, 1});
        if (bar % 2 == 1) notes.push_back({bar * 4.0 + 3.0, 1.0, Midi(c[2] + 24), 0.12, 3});
    }
    return notes;
}

std::vector<Note> GameTune() {
    // Am - F - C - G with a walking bass and a plucked melody.
    const int chords[4][3] = {{57, 60, 64}, {53, 57, 60}, {48, 52, 55}, {55, 59, 62}};
    const int melody[16] = {76, 74, 72, 74, 72, 69, 72, 74, 76, 79, 76, 74, 72, 71, 72, 74};
    std::vector<Note> notes;
    for (int bar = 0; bar < 8; ++bar) {
        const int* c = chords[bar % 4];
        for (int k = 0; k < 3; ++k) notes.push_back({bar * 4.0, 4.0, Midi(c[k]), 0.08, 0});
        for (int b = 0; b < 4; ++b) notes.push_back({bar * 4.0 + b, 0.9, Midi(c[b % 2 == 0 ? 0 : 2] - 24), 0.28, 2});
        for (int s = 0; s < 2; ++s)
            notes.push_back({bar * 4.0 + s * 2.0, 1.5, Midi(melody[(bar * 2 + s) % 16]), 0.22, 1});
        for (int s = 0; s < 8; s += 2) notes.push_back({bar * 4.0 + s * 0.5 + 0.5, 0.5, Midi(c[s / 2 % 3] + 12), 0.1, 1});
    }
    return notes;
}

// Interleaved samples of one or two channels.
std::vector<uint8_t> EncodeOgg(const std::vector<float>& pcm, int channels, uint32_t serial) {
    vorbis_info vi;
    vorbis_info_init(&vi);
    if (vorbis_encode_init_vbr(&vi, channels, kRate, channels == 1 ? 0.5f : 0.3f) != 0) throw std::runtime_error("vorbis encoder init failed");
    vorbis_comment vc;
    vorbis_comment_init(&vc);
    vorbis_comment_add_tag(&vc, "TITLE", "Brindor");
    vorbis_dsp_state vd;
    vorbis_block vb;
    vorbis_analysis_init(&vd, &vi);
    vorbis_block_init(&vd, &vb);
    ogg_stream_state os;
    ogg_stream_init(&os, static_cast<int>(serial));
    std::vector<uint8_t> out;
    auto put = [&out](const ogg_page& page) {
        out.insert(out.end(), page.header, page.header + page.header_len);
        out.insert(out.end(), page.body, page.body + page.body_len);
    };
    ogg_packet header, comments, codebooks;
    vorbis_analysis_headerout(&vd, &vc, &header, &comments, &codebooks);
    // The three header packets must open the stream. The flush below closes their page, so the
    // audio begins on a new one.
    ogg_stream_packetin(&os, &header);
    ogg_stream_packetin(&os, &comments);
    ogg_stream_packetin(&os, &codebooks);
    ogg_page page;
    while (ogg_stream_flush(&os, &page) != 0) put(page);
    const size_t frames = pcm.size() / channels;
    const size_t chunk = 4096;
    for (size_t at = 0; at <= frames; at += chunk) {
        const size_t n = std::min(chunk, frames - std::min(at, frames));
        if (n == 0) {
            vorbis_analysis_wrote(&vd, 0);
        } else {
            float** pBuffer = vorbis_analysis_buffer(&vd, static_cast<int>(n));
            for (size_t i = 0; i < n; ++i)
                for (int c = 0; c < channels; ++c) pBuffer[c][i] = pcm[(at + i) * channels + c];
            vorbis_analysis_wrote(&vd, static_cast<int>(n));
        }
        // A chunk may complete no block or several, and a block may release more than one packet,
        // so everything ready is drained before the next chunk goes in.
        while (vorbis_analysis_blockout(&vd, &vb) == 1) {
            vorbis_analysis(&vb, nullptr);
            vorbis_bitrate_addblock(&vb);
            ogg_packet packet;
            while (vorbis_bitrate_flushpacket(&vd, &packet)) {
                ogg_stream_packetin(&os, &packet);
                while (ogg_stream_pageout(&os, &page) != 0) put(page);
            }
        }
        if (n == 0) break;
    }
    while (ogg_stream_flush(&os, &page) != 0) put(page);
    // Cleared in the reverse order of setup, since the block refers to the dsp state and that to
    // the info.
    ogg_stream_clear(&os);
    vorbis_block_clear(&vb);
    vorbis_dsp_clear(&vd);
    vorbis_comment_clear(&vc);
    vorbis_info_clear(&vi);
    return out;
}

}  // namespace

// Both tunes are eight bars of four beats, so RenderLoop must be given 32: fewer would fold the
// end over the beginning, more would leave a gap before the repeat. The loops last about 22.9 s at
// 84 bpm and 18.5 s at 104.
void DGMakeSounds(DGOutput& out) {
    MakeSamples(out);
    out.WriteBytes("Music/menu.ogg", EncodeOgg(RenderLoop(MenuTune(), 84, 32), 2, 0x4D454E55));
    out.WriteBytes("Music/game.ogg", EncodeOgg(RenderLoop(GameTune(), 104, 32), 2, 0x47414D45));
}
