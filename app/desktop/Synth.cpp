/*
 * Makes sound clips from arithmetic alone: given a clip number, a length and a sample rate, it
 * returns a stereo buffer of samples. SynthesizeClip picks a route: the two music layers go
 * through Theme and Rhythm, everything else through Effect. Those build mono notes with Render,
 * which calls a lambda sample by sample over oscillators, noise and filters that keep state
 * between calls, then place the notes in a Mix with Add. The finished Mix is brought to a fixed
 * peak, and its ends are treated according to whether the clip loops. Noise seeds are fixed, so
 * equal arguments give equal clips.
 */
#include "app/desktop/Synth.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>

#include "game/core/SoundList.h"

namespace rh::desktop {
namespace {

constexpr float kPi = 3.14159265358979f;
constexpr float kTwoPi = 2.0f * kPi;

// Equal temperament around note 69 = 440 Hz: 57 gives 220 Hz, 81 gives 880 Hz. The negative
// markers of kTune must be filtered out before they get here, as they would yield a very low pitch
// and not silence.
float Midi(float note) { return 440.0f * std::pow(2.0f, (note - 69.0f) / 12.0f); }

// ---- building blocks ----

struct Noise {
    // A xorshift state. Zero would map to zero for good, so a seed of 0 is replaced by 1.
    uint32_t s;
    explicit Noise(uint32_t seed) : s(seed ? seed : 1) {}
    float Next() {
        s ^= s << 13;
        s ^= s >> 17;
        s ^= s << 5;
        // The top 24 bits fit a float exactly, so the result runs evenly from -1 to just below 1.
        return static_cast<float>(s >> 8) * (2.0f / 16777216.0f) - 1.0f;
    }
};

// Band-limited steps for saw and square waves (fewer harsh aliases than naive ones).
float PolyBlep(float t, float dt) {
    // Just after the wrap: t / dt runs 0 to 1 and the answer rises from -1 to 0. A saw at t = 0 is
    // then -1 - (-1) = 0, the middle of its jump.
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1.0f;
    }
    // Just before the wrap: t becomes -1 to 0 and the answer is (t + 1) squared, from 0 to 1,
    // which pulls the top of the saw down to meet the same middle value.
    if (t > 1.0f - dt) {
        t = (t - 1.0f) / dt;
        return t * t + t + t + 1.0f;
    }
    return 0.0f;
}

enum class Wave { Sine, Triangle, Saw, Square };

// The phase carries over from call to call, so the frequency may change at each sample without a
// jump in the wave. Each call advances time by one sample: an oscillator shared by two voices in
// one lambda would run at double speed.
struct Osc {
    float phase = 0.0f;   // 0..1
    float Next(Wave w, float freq, float rate) {
        // Capped below half a cycle a sample, the highest pitch the rate can hold. It also keeps
        // PolyBlep's two windows, at either end of the cycle, from overlapping.
        float dt = std::min(freq / rate, 0.49f);
        // The value comes from the phase before the step, so the first sample sits exactly at the
        // starting phase.
        float t = phase;
        phase += dt;
        if (phase >= 1.0f) phase -= std::floor(phase);
        switch (w) {
            case Wave::Sine: return std::sin(kTwoPi * t);
            // Runs from -1 at t = 0 up to 1 at t = 0.5 and back. It has corners but no jumps, so
            // it goes without PolyBlep.
            case Wave::Triangle: return 1.0f - 4.0f * std::fabs(t - 0.5f);
            case Wave::Saw: return 2.0f * t - 1.0f - PolyBlep(t, dt);
            case Wave::Square: {
                float v = t < 0.5f ? 1.0f : -1.0f;
                // The square jumps up at 0 and down at 0.5. Shifting the phase by half a cycle
                // puts the downward jump at t2 = 0, where the same correction applies with its
                // sign turned.
                float t2 = t + 0.5f;
                if (t2 >= 1.0f) t2 -= 1.0f;
                return v + PolyBlep(t, dt) - PolyBlep(t2, dt);
            }
        }
        return 0.0f;
    }
};

// One-pole filter whose whole state is its last output, so callers may move the cutoff at each
// sample. An instance belongs to one signal.
struct LowPass {
    float z = 0.0f;
    float Process(float x, float cutoff, float rate) {
        // The share of the distance to x covered in one sample: about 0.17 for 1300 Hz at 44100.
        // The cap at 0.45 of the rate matters at low rates: at 8000 a wish for 7000 Hz becomes
        // 3600 Hz.
        float a = 1.0f - std::exp(-kTwoPi * std::min(cutoff, rate * 0.45f) / rate);
        z += a * (x - z);
        return z;
    }
};

// What the low-pass leaves out of the input is the high part.
struct HighPass {
    LowPass lp;
    float Process(float x, float cutoff, float rate) { return x - lp.Process(x, cutoff, rate); }
};

// Two-pole state-variable filter; answers the band-pass output (low-pass in `low`).
struct BandPass {
    float low = 0.0f, band = 0.0f;
    float Process(float x, float centre, float damping, float rate) {
        // The cap holds f below 0.97, since this filter's feedback grows without bound when f gets
        // too large. At 44100 the highest centre is 7056 Hz.
        float f = 2.0f * std::sin(kPi * std::min(centre, rate * 0.16f) / rate);
        // The order matters: low moves on with the previous band, high is taken from the new low,
        // and band then takes up high. Less damping gives a narrower and louder resonance.
        low += f * band;
        float high = x - low - damping * band;
        band += f * high;
        return band;
    }
};

// Envelope of a note at time t: up to 1 in a seconds, down to level s in d seconds, level until
// held, then to zero in r seconds. A buffer therefore needs held + r seconds to contain the whole
// release. A stage of zero length is skipped by its comparison, so nothing is divided by zero.
float Adsr(float t, float held, float a, float d, float s, float r) {
    auto level = [&](float x) {
        if (x < a) return x / a;
        x -= a;
        if (x < d) return 1.0f - (1.0f - s) * (x / d);
        return s;
    };
    if (t < held) return level(t);
    float rel = t - held;
    // The release starts from the level reached at held, which need not be s. With held 0.1, a
    // 0.02, d 0.1 and s 0.8 the note is still decaying at 0.84, and falling from 0.8 would make a
    // step.
    return rel < r ? level(held) * (1.0f - rel / r) : 0.0f;
}

// Down to 0.37 after tau seconds and below 0.01 after five times tau.
float Decay(float t, float tau) { return std::exp(-t / tau); }

// A stereo buffer. Loops wrap notes that run past the end round to the start.
struct Mix {
    int rate;
    // Frames in each channel. It is declared before l and r because members are initialised in
    // this order and both are sized from it. The constructor makes it at least 1, which the modulo
    // in Add relies on.
    size_t n;
    bool loop;
    std::vector<float> l, r;
    Mix(int rate_, float seconds, bool loop_)
        : rate(rate_), n(static_cast<size_t>(std::max(1L, std::lround(seconds * static_cast<float>(rate_))))), loop(loop_), l(n, 0.0f),
          r(n, 0.0f) {}

    void Add(float start, const std::vector<float>& mono, float gain, float pan = 0.0f) {
        const long s0 = std::lround(start * static_cast<float>(rate));
        // Equal-power panning: the squares of the two gains add up to gain squared, so a sound
        // keeps its loudness across the field. Centre gives 0.71 to each side; 0.45 gives 0.52
        // left and 0.85 right. The pan must stay within -1..1 or a root turns negative.
        const float gl = gain * std::sqrt(0.5f * (1.0f - pan)), gr = gain * std::sqrt(0.5f * (1.0f + pan));
        for (size_t i = 0; i < mono.size(); ++i) {
            long k = s0 + static_cast<long>(i);
            if (k < 0) continue;
            size_t j = static_cast<size_t>(k);
            // A one-shot drops what runs past the end. On a loop, a pad that starts at 14 s of 16
            // and lasts 2.6 s puts its last 0.6 s over the beginning.
            if (j >= n) {
                if (!loop) break;
                j %= n;
            }
            l[j] += mono[i] * gl;
            r[j] += mono[i] * gr;
        }
    }
    // Adds sample by sample up to the shorter length, without wrapping, so both mixes should share
    // one rate.
    void AddMix(const Mix& other, float gain) {
        for (size_t i = 0; i < n && i < other.n; ++i) {
            l[i] += other.l[i] * gain;
            r[i] += other.r[i] * gain;
        }
    }
    // A ping-pong echo; on a loop it runs round twice so that the echoes wrap too.
    void Echo(float delay, float feedback, float wet) {
        const size_t d = static_cast<size_t>(std::lround(delay * static_cast<float>(rate)));
        // With no delay an echo would read the sample it is writing, and a delay as long as the
        // buffer has nothing to read; both leave the mix as it is.
        if (d == 0 || d >= n) return;
        std::vector<float> el(n, 0.0f), er(n, 0.0f);
        const int rounds = loop ? 2 : 1;
        // In the first round of a loop the first d samples read an echo tail that is still zero.
        // The second round overwrites all samples with that tail now in place.
        for (int round = 0; round < rounds; ++round)
            for (size_t i = 0; i < n; ++i) {
                // On a loop of 10 samples with d = 3, sample 1 reads sample 8. On a one-shot the
                // index n stands for nothing earlier and reads as silence.
                size_t j = i >= d ? i - d : (loop ? i + n - d : n);
                float pl = j < n ? el[j] : 0.0f, pr = j < n ? er[j] : 0.0f;
                el[i] = r[i] * 0.5f + pr * feedback;   // the left echo hears the right, and back
                er[i] = l[i] * 0.5f + pl * feedback;
            }
        // Added once the echo is finished, so that the echo is fed by the dry signal alone and not
        // by its own output a second time.
        for (size_t i = 0; i < n; ++i) {
            l[i] += el[i] * wet;
            r[i] += er[i] * wet;
        }
    }
    void Normalize(float peak) {
        // The floor keeps a silent mix from dividing by zero. One gain serves both channels, which
        // preserves the panning, and it raises quiet mixes as well as lowering loud ones.
        float m = 1e-6f;
        for (size_t i = 0; i < n; ++i) m = std::max({m, std::fabs(l[i]), std::fabs(r[i])});
        float g = peak / m;
        for (size_t i = 0; i < n; ++i) {
            l[i] *= g;
            r[i] *= g;
        }
    }
    // Fades the first and last few milliseconds of a one-shot so that it starts and ends clean.
    void Edges(float fadeIn, float fadeOut) {
        const size_t a = std::min(n, static_cast<size_t>(fadeIn * static_cast<float>(rate)));
        const size_t b = std::min(n, static_cast<size_t>(fadeOut * static_cast<float>(rate)));
        for (size_t i = 0; i < a; ++i) {
            float g = static_cast<float>(i) / static_cast<float>(a);
            l[i] *= g;
            r[i] *= g;
        }
        // Counts backwards from the end, so the very last sample gets gain 0, as the first one
        // does in the fade-in.
        for (size_t i = 0; i < b; ++i) {
            float g = static_cast<float>(i) / static_cast<float>(b);
            l[n - 1 - i] *= g;
            r[n - 1 - i] *= g;
        }
    }
};

// Renders `seconds` of a mono signal given per sample (time in seconds).
std::vector<float> Render(float seconds, int rate, const std::function<float(float)>& f) {
    // A negative length yields an empty buffer, which Add then ignores. Notes whose hold is
    // computed from a short clip length can ask for one.
    std::vector<float> out(static_cast<size_t>(std::max(0.0f, seconds) * static_cast<float>(rate)));
    const float dt = 1.0f / static_cast<float>(rate);
    // Calls f once per sample in rising order. The instruments depend on that: their lambdas step
    // oscillators and filters held by reference, which outlive this call.
    for (size_t i = 0; i < out.size(); ++i) out[i] = f(static_cast<float>(i) * dt);
    return out;
}

// ---- instruments of the music ----

std::vector<float> Pluck(float freq, int rate) {
    // A sine body plus a quieter partial two octaves up that dies seven times sooner, like the
    // knock of a mallet. The 3 ms ramp softens the start.
    Osc a, b;
    return Render(0.7f, rate, [&, freq](float t) {
        float mallet = b.Next(Wave::Sine, freq * 4.0f, static_cast<float>(rate)) * 0.35f * Decay(t, 0.04f);
        float body = a.Next(Wave::Sine, freq, static_cast<float>(rate));
        return (body + mallet) * std::min(1.0f, t / 0.003f) * Decay(t, 0.28f);
    });
}

std::vector<float> Lead(float freq, float held, int rate) {
    Osc tri, sq, lfo;
    LowPass lp;
    const float fr = static_cast<float>(rate);
    return Render(held + 0.15f, rate, [&, freq, held](float t) {
        // Vibrato sets in after 0.12 s and reaches its full half a percent either way at 0.37 s,
        // so short notes stay straight.
        float vib = 1.0f + 0.005f * std::min(1.0f, std::max(0.0f, t - 0.12f) * 4.0f) * lfo.Next(Wave::Sine, 5.5f, fr);
        float f = freq * vib;
        float v = tri.Next(Wave::Triangle, f, fr) * 0.8f + sq.Next(Wave::Square, f, fr) * 0.22f;
        return lp.Process(v, 2800.0f, fr) * Adsr(t, held, 0.012f, 0.12f, 0.7f, 0.14f);
    });
}

// Three slightly detuned saws per note through a soft filter. The list must not be empty, as the
// level is divided by its size.
std::vector<float> Pad(const std::vector<float>& freqs, float held, int rate) {
    std::vector<Osc> oscs(freqs.size() * 3);
    // Spreads the starting phases (0, 0.37, 0.74, 0.11 and so on) so that the saws do not all jump
    // on the same sample.
    for (size_t i = 0; i < oscs.size(); ++i) oscs[i].phase = static_cast<float>(i) * 0.37f - std::floor(static_cast<float>(i) * 0.37f);
    LowPass lp1, lp2;
    const float fr = static_cast<float>(rate);
    return Render(held + 0.7f, rate, [&, held](float t) {
        float v = 0.0f;
        // Oscillators 3k to 3k + 2 belong to note k, at 0.9965, 1 and 1.0035 times its pitch. For
        // 220 Hz that is 0.77 Hz to either side, a slow beating.
        for (size_t k = 0; k < freqs.size(); ++k)
            for (int d = 0; d < 3; ++d) v += oscs[k * 3 + static_cast<size_t>(d)].Next(Wave::Saw, freqs[k] * (1.0f + 0.0035f * static_cast<float>(d - 1)), fr);
        // Two one-pole filters in a row fall off twice as steeply as one.
        v = lp2.Process(lp1.Process(v, 1300.0f, fr), 1300.0f, fr);
        return v * Adsr(t, held, 0.25f, 0.3f, 0.8f, 0.65f) / static_cast<float>(freqs.size() * 2);
    });
}

std::vector<float> Bass(float freq, float held, int rate) {
    Osc s, w;
    LowPass lp;
    const float fr = static_cast<float>(rate);
    return Render(held + 0.08f, rate, [&, freq, held](float t) {
        // The sine carries the weight. The saw's filter opens at 1820 Hz and closes towards 420 Hz
        // within a fraction of a second, which gives each note its bite.
        float v = s.Next(Wave::Sine, freq, fr) + 0.45f * lp.Process(w.Next(Wave::Saw, freq, fr), 420.0f + 1400.0f * Decay(t, 0.05f), fr);
        return v * Adsr(t, held, 0.004f, 0.1f, 0.65f, 0.06f);
    });
}

std::vector<float> Kick(int rate) {
    Osc o;
    Noise n(7);
    const float fr = static_cast<float>(rate);
    return Render(0.35f, rate, [&](float t) {
        // The pitch drops from 155 Hz towards 45 Hz in a few hundredths of a second; the very
        // short noise is the beater's click.
        float f = 45.0f + 110.0f * Decay(t, 0.03f);
        return o.Next(Wave::Sine, f, fr) * Decay(t, 0.16f) + n.Next() * 0.3f * Decay(t, 0.002f);
    });
}

std::vector<float> Clap(int rate) {
    Noise n(11);
    BandPass bp;
    const float fr = static_cast<float>(rate);
    return Render(0.3f, rate, [&](float t) {
        // Three quick slaps, then a short room tail.
        float env = 0.0f;
        // Each slap restarts the envelope at 1. Taking the larger value and not the sum keeps
        // overlapping slaps from piling up.
        for (float at : {0.0f, 0.011f, 0.022f})
            if (t >= at) env = std::max(env, Decay(t - at, 0.006f));
        // The tail is held at zero until 0.022 s, then starts at half level. Clamping the time
        // keeps Decay from exceeding 1 before that.
        env = std::max(env, 0.5f * Decay(std::max(0.0f, t - 0.022f), 0.07f) * (t >= 0.022f ? 1.0f : 0.0f));
        return bp.Process(n.Next(), 1300.0f, 0.7f, fr) * env * 2.0f;
    });
}

std::vector<float> Hat(float tau, int rate, uint32_t seed) {
    Noise n(seed);
    HighPass hp;
    const float fr = static_cast<float>(rate);
    // Five time constants, after which less than 1% is left: 0.09 s for the closed hat and 0.3 s
    // for the open one.
    return Render(tau * 5.0f, rate, [&, tau](float t) { return hp.Process(n.Next(), 7000.0f, fr) * Decay(t, tau); });
}

// ---- the music: eight bars at 120 beats a minute, A minor ----

constexpr float kBeat = 0.5f;
// Two seconds, so the eight-bar pattern lasts 16 s.
constexpr float kBar = 4 * kBeat;
// Chords of the eight bars: Am F C G Am F G E.
const std::vector<std::vector<float>> kChords = {{57, 60, 64}, {53, 57, 60}, {55, 60, 64}, {55, 59, 62},
                                                 {57, 60, 64}, {53, 57, 60}, {55, 59, 62}, {52, 56, 59}};
// Bass notes are listed apart since a chord's lowest note need not be its root: the third chord is
// written 55, 60, 64, but its root is 48.
const float kRoots[8] = {45, 41, 48, 43, 45, 41, 43, 40};
// The tune in eighths: a note, kHold (the note before rings on) or kRest.
constexpr float kHold = -1, kRest = -2;
// One row per bar, one column per eighth. Holds are counted within a row, so a note cannot ring on
// into the next bar by way of a leading kHold. Both markers are negative, which is how Theme tells
// them from notes.
const float kTune[8][8] = {
    {76, kHold, 74, 72, 74, kHold, 69, kRest}, {72, kHold, 69, 72, 74, kHold, 72, 69},
    {67, kHold, 72, kHold, 76, kHold, 74, 72}, {74, kHold, kHold, 71, 74, kHold, 79, kRest},
    {81, kHold, 79, 76, 79, kHold, 76, 74},    {72, kHold, 74, 76, 77, kHold, 76, 72},
    {74, kHold, 71, 67, 71, kHold, 74, kRest}, {76, kHold, kHold, kHold, 68, kHold, 71, kRest},
};

// Whole bars in a buffer (the music buffers are made a whole number of eight-bar loops long).
int Bars(const Mix& mix) { return std::max(1, static_cast<int>(std::lround(static_cast<float>(mix.n) / static_cast<float>(mix.rate) / kBar))); }

void Theme(Mix& mix) {
    const int rate = mix.rate, bars = Bars(mix);
    // Pads hold each bar's chord.
    for (int b = 0; b < bars; ++b) {
        const int bar = b % 8;
        std::vector<float> freqs;
        for (float n : kChords[static_cast<size_t>(bar)]) freqs.push_back(Midi(n));
        // A pad is held 1.9 s and rendered for 2.6 s, so its release overlaps the next chord by
        // 0.6 s.
        mix.Add(static_cast<float>(b) * kBar, Pad(freqs, kBar - 0.1f, rate), 0.55f, bar % 2 ? 0.15f : -0.15f);
    }
    // Plucked arpeggios in sixteenths over the chord, an octave up, swinging left and right.
    const int pattern[8] = {0, 1, 2, 1, 0, 2, 1, 2};
    for (int b = 0; b < bars; ++b)
        for (int step = 0; step < 16; ++step) {
            const auto& chord = kChords[static_cast<size_t>(b % 8)];
            // The pattern picks one of the chord's three notes: in the first bar, step 2 takes
            // index 2, which is 64, and plays 76.
            float note = chord[static_cast<size_t>(pattern[step % 8])] + 12.0f;
            float accent = step % 4 == 0 ? 1.0f : 0.7f;
            mix.Add(static_cast<float>(b) * kBar + static_cast<float>(step) * kBeat / 4.0f, Pluck(Midi(note), rate), 0.13f * accent,
                    step % 2 ? 0.45f : -0.45f);
        }
    // The tune, with a dotted-eighth echo.
    Mix lead(rate, static_cast<float>(mix.n) / static_cast<float>(rate), mix.loop);
    for (int b = 0; b < bars; ++b)
        for (int slot = 0; slot < 8; ++slot) {
            const int bar = b % 8;
            float note = kTune[bar][slot];
            // Skips rests, and holds too, since their time was already given to the note before.
            if (note < 0) continue;
            int len = 1;
            while (slot + len < 8 && kTune[bar][slot + len] == kHold) ++len;
            // Two eighths (a note and one hold) give 2 * 0.25 - 0.03 = 0.47 s. The small cut
            // starts the release just before the next note.
            float held = static_cast<float>(len) * kBeat / 2.0f - 0.03f;
            lead.Add(static_cast<float>(b) * kBar + static_cast<float>(slot) * kBeat / 2.0f, Lead(Midi(note), held, rate), 0.32f, 0.0f);
        }
    // The tune has a mix of its own so that the echo leaves pads and plucks dry. It takes over the
    // loop flag, so echoes wrap as the notes do.
    lead.Echo(kBeat * 0.75f, 0.32f, 0.45f);
    mix.AddMix(lead, 1.0f);
}

void Rhythm(Mix& mix) {
    const int rate = mix.rate, bars = Bars(mix);
    // The drums sound the same at each hit, so each is rendered once and added many times. The
    // hats have different seeds so that their noise differs.
    const std::vector<float> kick = Kick(rate), clap = Clap(rate), closed = Hat(0.018f, rate, 3), open = Hat(0.06f, rate, 5);
    for (int b = 0; b < bars; ++b) {
        const int bar = b % 8;
        const float t0 = static_cast<float>(b) * kBar;
        for (int beat = 0; beat < 4; ++beat) {
            mix.Add(t0 + static_cast<float>(beat) * kBeat, kick, beat % 2 ? 0.7f : 0.9f);
            if (beat % 2 == 1) mix.Add(t0 + static_cast<float>(beat) * kBeat, clap, 0.32f, 0.1f);
        }
        for (int e = 0; e < 8; ++e) mix.Add(t0 + static_cast<float>(e) * kBeat / 2.0f, e % 2 ? open : closed, e % 2 ? 0.16f : 0.1f, 0.3f);
        // Bass in eighths: root, root, octave, root... a fifth to lead into the next bar.
        const float offsets[8] = {0, 0, 12, 0, 0, 12, 0, 7};
        // In the first bar, root 45 gives 45, 45, 57, 45, 45, 57, 45, 52. Each note is rendered
        // for 0.27 s, a little over its 0.25 s slot, so the line has no gaps.
        for (int e = 0; e < 8; ++e)
            mix.Add(t0 + static_cast<float>(e) * kBeat / 2.0f, Bass(Midi(kRoots[bar] + offsets[e]), kBeat / 2.0f - 0.06f, rate), 0.5f);
    }
}

// ---- effects ----

using Signal = std::function<float(float t)>;

void Explosion(Mix& mix, float seconds, float size, uint32_t seed) {
    Noise n(seed);
    LowPass lp1, lp2;
    Osc sub;
    const float fr = static_cast<float>(mix.rate);
    mix.Add(0.0f, Render(seconds, mix.rate, [&, seconds, size](float t) {
                // size sets how bright the blast opens: 2750 Hz at 1, but 1060 Hz at 0.35. It also
                // scales how long the boom lasts. The two filters take away much of the noise,
                // hence the gain of 3 after them.
                float cutoff = 150.0f + 2600.0f * size * Decay(t, 0.12f);
                float rumble = lp2.Process(lp1.Process(n.Next(), cutoff, fr), cutoff, fr) * 3.0f;
                float boom = sub.Next(Wave::Sine, 38.0f + 50.0f * Decay(t, 0.08f), fr) * Decay(t, 0.35f * size);
                // The decay is tied to the length, so a blast of whatever length has fallen to
                // about 3% at its end.
                float env = std::min(1.0f, t / 0.004f) * Decay(t, seconds * 0.28f);
                return (rumble + boom * 0.9f) * env;
            }),
            1.0f);
}

void Growl(Mix& mix, float seconds, float from, float to, float wobble, uint32_t seed) {
    Osc saw, lfo;
    Noise n(seed);
    BandPass f1, f2;
    LowPass dirt;
    const float fr = static_cast<float>(mix.rate);
    mix.Add(0.0f, Render(seconds, mix.rate, [&, seconds, from, to, wobble](float t) {
                float k = t / seconds;
                float f = (from + (to - from) * k) * (1.0f + wobble * lfo.Next(Wave::Sine, 7.0f, fr));
                float v = saw.Next(Wave::Saw, f, fr) + 0.3f * n.Next();
                // Two formants gliding from "oo" to "ah" make it sound like a throat.
                float voice = f1.Process(v, 350.0f + 400.0f * k, 0.5f, fr) + 0.6f * f2.Process(v, 900.0f + 300.0f * k, 0.6f, fr);
                float soil = dirt.Process(n.Next(), 500.0f, fr) * Decay(t, 0.12f) * 1.5f;
                // Hold and release add up to the full length, so the voice reaches zero just at
                // the end. The burst of soil stays outside that envelope, with a faster decay of
                // its own.
                return voice * Adsr(t, seconds * 0.7f, 0.08f, 0.2f, 0.8f, seconds * 0.3f) + soil;
            }),
            1.0f);
}

// Renders effect `id` of `len` seconds into `mix` (a loop's mix is longer: see SynthesizeClip).
void Effect(Sound id, Mix& mix, float len) {
    const int rate = mix.rate;
    const float fr = static_cast<float>(rate);
    // An effect meant to loop has to render up to span and not to len: SynthesizeClip blends the
    // part after len into the beginning, and silence there would make the loop's start fade in.
    const float span = static_cast<float>(mix.n) / fr;   // loops fill their overrun too
    switch (id) {
        case Sound::EnemyAppearGrowl: Growl(mix, len, 78, 58, 0.04f, 21); break;
        case Sound::EnemyAppearGroan: Growl(mix, len, 96, 70, 0.02f, 22); break;
        case Sound::EnemyAppearGurgle: {   // a wet gurgle: a growl chopped by bubbles
            Growl(mix, len, 70, 62, 0.08f, 23);
            Osc bubble;
            // Six short bubbles 0.11 s apart, starting in turn at 220, 310 and 400 Hz and gliding
            // up. Any that begin beyond the end are dropped by Add.
            for (int i = 0; i < 6; ++i) {
                float at = 0.08f + 0.11f * static_cast<float>(i);
                mix.Add(at, Render(0.06f, rate, [&, i](float t) {
                            return bubble.Next(Wave::Sine, 220.0f + 90.0f * static_cast<float>(i % 3) + 900.0f * t, fr) * Decay(t, 0.02f);
                        }),
                        0.25f);
            }
            break;
        }
        case Sound::EnemyDeath: {   // death: a falling squelch
            Osc o;
            Noise n(31);
            LowPass lp;
            mix.Add(0.0f, Render(len, rate, [&, len](float t) {
                        float f = 60.0f + 220.0f * Decay(t, 0.12f);
                        float body = lp.Process(o.Next(Wave::Saw, f, fr), 900.0f, fr);
                        float splat = n.Next() * Decay(t, 0.05f) * 0.7f;
                        return (body + splat) * Decay(t, len * 0.35f);
                    }),
                    1.0f);
            break;
        }
        case Sound::EnemyHit:
        case Sound::EnemyHitByFlame:
        case Sound::EnemyHitByLightning: {   // hits: a thud with a crack, sizzle or buzz on top
            // The sound's number goes into the seed, so the three hits do not share the same
            // noise.
            Noise n(static_cast<uint32_t>(40 + SoundNumber(id)));
            BandPass bp;
            HighPass hp;
            Osc thud, buzz;
            mix.Add(0.0f, Render(len, rate, [&, id](float t) {
                        float base = thud.Next(Wave::Sine, 110.0f + 60.0f * Decay(t, 0.02f), fr) * Decay(t, 0.03f);
                        float top = 0.0f;
                        if (id == Sound::EnemyHit) top = bp.Process(n.Next(), 2200.0f, 0.6f, fr) * Decay(t, 0.018f) * 2.5f;
                        if (id == Sound::EnemyHitByFlame) top = hp.Process(n.Next(), 3500.0f, fr) * Decay(t, 0.07f) * (0.7f + 0.3f * std::sin(t * 420.0f));
                        // The noise is spread evenly over -1..1, so about 4% of samples pass 0.92
                        // and become clicks.
                        if (id == Sound::EnemyHitByLightning) top = buzz.Next(Wave::Square, 120.0f, fr) * Decay(t, 0.08f) * 0.5f +
                                            (n.Next() > 0.92f ? 1.0f : 0.0f) * Decay(t, 0.12f);
                        return base + top;
                    }),
                    1.0f);
            break;
        }
        case Sound::BattleStart: {   // battle start: a rising brass call
            const float notes[] = {60, 64, 67, 72};
            for (int i = 0; i < 4; ++i) {
                float start = 0.12f * static_cast<float>(i);
                // The last note fills the clip: start, hold and the 0.3 s tail together end 0.05 s
                // before len.
                float held = i == 3 ? len - start - 0.35f : 0.1f;
                // Each note is played twice, 0.3% flat on the left and 0.3% sharp on the right,
                // for width.
                for (float detune : {0.997f, 1.003f}) {
                    Osc o;
                    LowPass lp;
                    float f = Midi(notes[i]) * detune;
                    mix.Add(start, Render(held + 0.3f, rate, [&, f, held](float t) {
                                float cutoff = 700.0f + 2600.0f * std::min(1.0f, t / 0.05f) * (0.6f + 0.4f * Decay(t, 0.3f));
                                return lp.Process(o.Next(Wave::Saw, f, fr), cutoff, fr) * Adsr(t, held, 0.02f, 0.1f, 0.8f, 0.3f);
                            }),
                            0.5f, detune < 1 ? -0.3f : 0.3f);
                }
            }
            break;
        }
        case Sound::ButtonClick: {   // click: a short wooden pop
            Osc o;
            mix.Add(0.0f, Render(len, rate, [&](float t) {
                        return o.Next(Wave::Sine, 620.0f + 700.0f * Decay(t, 0.01f), fr) * Decay(t, 0.018f) * std::min(1.0f, t / 0.0015f);
                    }),
                    1.0f);
            break;
        }
        case Sound::GunShot: {   // gun shot
            Noise n(81);
            LowPass lp;
            Osc thump;
            mix.Add(0.0f, Render(len, rate, [&](float t) {
                        float crack = lp.Process(n.Next(), 800.0f + 6000.0f * Decay(t, 0.015f), fr) * Decay(t, 0.04f) * 1.6f;
                        float body = thump.Next(Wave::Sine, 90.0f + 120.0f * Decay(t, 0.01f), fr) * Decay(t, 0.035f);
                        return crack + body;
                    }),
                    1.0f);
            break;
        }
        case Sound::Explosion: Explosion(mix, len, 1.0f, 91); break;
        case Sound::GrenadeLand: Explosion(mix, len, 0.6f, 181); break;
        case Sound::RobotExplosion: {   // the robot blows up: an explosion with a ringing of metal
            Explosion(mix, len, 0.8f, 211);
            // These are not whole multiples of one another, which is what makes them ring like
            // metal and not like a note.
            const float partials[] = {523.0f, 1247.0f, 1873.0f, 2711.0f};
            for (float p : partials) {
                Osc o;
                mix.Add(0.0f, Render(len, rate, [&, p](float t) { return o.Next(Wave::Sine, p, fr) * Decay(t, 0.25f); }), 0.12f);
            }
            break;
        }
        case Sound::BattleLost: {   // lost: a falling "wah wah wah wahhh"
            const float notes[] = {67, 66, 65, 64};
            for (int i = 0; i < 4; ++i) {
                float start = 0.42f * static_cast<float>(i);
                // The last note's hold plus its 0.25 s tail ends exactly at len.
                float held = i == 3 ? len - start - 0.25f : 0.34f;
                Osc o, lfo;
                LowPass lp;
                float f = Midi(notes[i] - 12.0f);
                mix.Add(start, Render(held + 0.25f, rate, [&, f, held, i](float t) {
                            float vib = i == 3 ? 1.0f + 0.012f * lfo.Next(Wave::Sine, 6.0f, fr) : 1.0f;
                            // Half a sine over the note: the filter goes from 1250 Hz up to 2000
                            // Hz and back, the opening and closing of a "wah".
                            float wah = 500.0f + 1500.0f * (0.5f + 0.5f * std::sin(kPi * std::min(1.0f, t / (held + 0.1f))));
                            return lp.Process(o.Next(Wave::Saw, f * vib, fr), wah, fr) * Adsr(t, held, 0.03f, 0.1f, 0.85f, 0.2f);
                        }),
                        0.8f);
            }
            break;
        }
        case Sound::BattleWon: {   // won: a bright arpeggio up to a held chord
            const float notes[] = {72, 76, 79, 84};
            for (int i = 0; i < 4; ++i) {
                std::vector<float> p = Pluck(Midi(notes[i]), rate);
                mix.Add(0.11f * static_cast<float>(i), p, 0.8f, -0.3f + 0.2f * static_cast<float>(i));
            }
            // Enters when the four plucks, 0.11 s apart, are done. The hold is chosen so that
            // Pad's 0.65 s release ends 0.01 s before len.
            mix.Add(0.44f, Pad({Midi(72), Midi(76), Midi(79), Midi(84)}, len - 1.1f, rate), 1.3f);
            for (int i = 0; i < 3; ++i) mix.Add(0.44f + 0.5f * static_cast<float>(i), Pluck(Midi(88 + (i % 2) * 3), rate), 0.35f, i % 2 ? 0.5f : -0.5f);
            break;
        }
        case Sound::Coin: {   // coin: two bright pings
            for (int i = 0; i < 2; ++i) {
                Osc a, b;
                float f = Midi(i == 0 ? 83.0f : 88.0f);
                // The second ping is shortened by its own start, so both end at len.
                mix.Add(0.07f * static_cast<float>(i), Render(len - 0.07f * static_cast<float>(i), rate, [&, f](float t) {
                            return (a.Next(Wave::Sine, f, fr) + 0.3f * b.Next(Wave::Square, f, fr)) * Decay(t, 0.09f) * std::min(1.0f, t / 0.002f);
                        }),
                        0.6f);
            }
            break;
        }
        case Sound::FlameLoop: {   // the flame gun's roar, made to loop
            Noise n(141);
            LowPass lp1, lp2;
            Osc lfo;
            mix.Add(0.0f, Render(span, rate, [&](float t) {
                        float flutter = 0.75f + 0.25f * lfo.Next(Wave::Sine, 13.0f, fr);   // 13 whole cycles a second
                        float cutoff = 700.0f + 300.0f * std::sin(kTwoPi * 3.0f * t);
                        return lp2.Process(lp1.Process(n.Next(), cutoff, fr), cutoff * 1.5f, fr) * flutter * 3.0f;
                    }),
                    1.0f);
            break;
        }
        case Sound::LightningShot: {   // lightning shot: a falling zap with crackle
            Osc car, mod;
            Noise n(151);
            HighPass hp;
            mix.Add(0.0f, Render(len, rate, [&, len](float t) {
                        float f = 180.0f + 1900.0f * Decay(t, 0.06f);
                        // Frequency modulation: a sine at one and a half times the pitch swings
                        // the saw's pitch by half of itself, which gives the rough, electric tone.
                        float fm = car.Next(Wave::Saw, f * (1.0f + 0.5f * mod.Next(Wave::Sine, f * 1.5f, fr)), fr);
                        float crackle = (std::fabs(n.Next()) > 0.96f ? 1.0f : 0.0f) * 0.8f + hp.Process(n.Next(), 5000.0f, fr) * 0.3f;
                        return (fm * 0.6f + crackle) * Decay(t, len * 0.3f);
                    }),
                    1.0f);
            break;
        }
        case Sound::SoldiersTeleport: {   // support soldiers: a rising shimmer and a chime
            Osc o, trem;
            mix.Add(0.0f, Render(len, rate, [&, len](float t) {
                        // Rises from 300 to 1200 Hz, two octaves. The power makes the climb even
                        // to the ear, where a straight line would seem to slow down.
                        float f = 300.0f * std::pow(4.0f, t / len);
                        return o.Next(Wave::Triangle, f, fr) * (0.6f + 0.4f * trem.Next(Wave::Sine, 18.0f, fr)) *
                               Adsr(t, len * 0.6f, 0.05f, 0.1f, 0.8f, len * 0.4f);
                    }),
                    0.6f);
            mix.Add(len * 0.45f, Pluck(Midi(88), rate), 0.4f, 0.3f);
            break;
        }
        case Sound::RobotHumLoop: {   // robot hum, made to loop: whole cycles only
            Osc a, b, lfo;
            LowPass lp;
            // 110, 55 and 4 Hz all complete whole cycles in a second, so a loop of whole seconds
            // meets its start in phase.
            mix.Add(0.0f, Render(span, rate, [&](float) {
                        float wob = 0.7f + 0.3f * lfo.Next(Wave::Sine, 4.0f, fr);
                        return (lp.Process(a.Next(Wave::Square, 110.0f, fr), 600.0f, fr) + 0.8f * b.Next(Wave::Sine, 55.0f, fr)) * wob;
                    }),
                    1.0f);
            break;
        }
        case Sound::RobotBeepLoop: {   // robot beeping, made to loop: a beep every quarter second
            // Running to span puts a beep into the overrun when len is a multiple of 0.25 s. With
            // a fresh oscillator for each beep it matches the one at the start, so blending the
            // two changes nothing.
            for (float at = 0.0f; at < span; at += 0.25f) {
                Osc o;
                mix.Add(at, Render(0.12f, rate, [&](float t) { return o.Next(Wave::Square, 1200.0f, fr) * Adsr(t, 0.1f, 0.003f, 0.02f, 0.7f, 0.015f); }),
                        0.35f);
            }
            break;
        }
        case Sound::BarrageStart: {   // barrage: a falling whistle ending in a thud
            Osc o, lfo;
            const float fall = len - 0.2f;
            mix.Add(0.0f, Render(fall, rate, [&, fall](float t) {
                        float f = 1800.0f - 1200.0f * (t / fall);
                        return o.Next(Wave::Sine, f * (1.0f + 0.01f * lfo.Next(Wave::Sine, 9.0f, fr)), fr) *
                               Adsr(t, fall - 0.05f, 0.05f, 0.1f, 0.9f, 0.05f);
                    }),
                    0.5f);
            Explosion(mix, len, 0.35f, 231);
            break;
        }
        case Sound::IceField: {   // ice field: a glassy shimmer, made to loop (every partial fits the loop)
            const float step = 1.0f / len;
            const int partials[] = {1200, 1567, 1980, 2349, 2637, 3136};
            for (size_t i = 0; i < std::size(partials); ++i) {
                // Rounds to a multiple of the loop's own frequency, so a whole number of cycles
                // fits. For a loop of 1.6 s the step is 0.625 Hz and 1567 Hz becomes 2507 steps,
                // 1566.875 Hz.
                float f = std::round(static_cast<float>(partials[i]) / step) * step;
                float tremRate = std::round((2.0f + static_cast<float>(i)) / step) * step;
                Osc o, trem;
                // Staggers the tremolos so that the partials do not swell together.
                trem.phase = 0.17f * static_cast<float>(i);
                mix.Add(0.0f, Render(span, rate, [&, f, tremRate](float) {
                            float amp = 0.5f + 0.5f * trem.Next(Wave::Sine, tremRate, fr);
                            return o.Next(Wave::Sine, f, fr) * amp * amp;
                        }),
                        0.18f, (static_cast<float>(i % 3) - 1.0f) * 0.5f);
            }
            break;
        }
        case Sound::SoundWave: {   // sound wave: a deep whoomp
            Osc o;
            Noise n(251);
            LowPass lp;
            mix.Add(0.0f, Render(len, rate, [&, len](float t) {
                        float f = 55.0f + 380.0f * Decay(t, 0.09f);
                        float air = lp.Process(n.Next(), 400.0f + 800.0f * Decay(t, 0.2f), fr) * 1.5f;
                        return (o.Next(Wave::Sine, f, fr) + air) * std::min(1.0f, t / 0.01f) * Decay(t, len * 0.35f);
                    }),
                    1.0f);
            break;
        }
        case Sound::StartSignal: {   // start signal: a two-tone whistle, "ready, go!"
            const float notes[] = {81, 88};
            for (int i = 0; i < 2; ++i) {
                Osc o, lfo;
                float start = 0.3f * static_cast<float>(i);
                // The second tone fills the clip, its tail ending 0.02 s before len.
                float held = i == 0 ? 0.2f : len - start - 0.12f;
                float f = Midi(notes[i]);
                mix.Add(start, Render(held + 0.1f, rate, [&, f, held](float t) {
                            float trill = 1.0f + 0.015f * lfo.Next(Wave::Sine, 28.0f, fr);
                            return (o.Next(Wave::Triangle, f * trill, fr)) * Adsr(t, held, 0.01f, 0.05f, 0.85f, 0.08f);
                        }),
                        0.7f);
            }
            break;
        }
        default: {   // anything else: a soft two-note blip
            Osc o;
            mix.Add(0.0f, Render(len, rate, [&, len](float t) {
                        // The oscillator keeps its phase when the pitch changes halfway, so the
                        // step between the two notes does not click.
                        float f = t < len * 0.5f ? 660.0f : 880.0f;
                        return o.Next(Wave::Sine, f, fr) * Adsr(t, len * 0.8f, 0.01f, 0.05f, 0.6f, len * 0.2f);
                    }),
                    0.6f);
            break;
        }
    }
}

}  // namespace

StereoClip SynthesizeClip(int number, float seconds, bool loop, int rate) {
    const Sound id = static_cast<Sound>(number);   // numbers outside the list get the default blip
    // The floor also keeps a zero or negative rate away from the divisions and buffer sizes below.
    rate = std::max(rate, 8000);
    // The two music layers are whole eight-bar loops, whatever length they were given, so that
    // they always stay in step with each other.
    constexpr float kLoop = 8 * kBar;
    // Rounds to the nearest number of 16 s loops, at least one: 30 s becomes 32 s and 5 s becomes
    // 16 s.
    if (id == Sound::MusicTheme || id == Sound::MusicRhythm) seconds = std::max(1.0f, std::round(seconds / kLoop)) * kLoop;
    seconds = std::max(seconds, 0.01f);
    Mix mix(rate, seconds, loop);
    if (id == Sound::MusicTheme) {
        Theme(mix);
        // Each music layer peaks at 0.4, so the two together stay within 0.8. They need no
        // overrun, because a looping Mix wraps their notes by itself.
        mix.Normalize(0.4f);
    } else if (id == Sound::MusicRhythm) {
        Rhythm(mix);
        mix.Normalize(0.4f);
    } else if (loop) {
        // Filters and noise do not repeat by themselves: render a little beyond the end and
        // fade that overrun into the start, so the end flows into the beginning.
        const float overrun = std::min(0.05f, seconds * 0.25f);
        // Made as a one-shot so that Add does not wrap the overrun onto the start. For 1 s at
        // 44100 the overrun is 2205 samples; limiting it to a quarter of the clip keeps it shorter
        // than the loop.
        Mix longer(rate, seconds + overrun, false);
        Effect(id, longer, seconds);
        const size_t x = longer.n - mix.n;
        for (size_t i = 0; i < mix.n; ++i) {
            mix.l[i] = longer.l[i];
            mix.r[i] = longer.r[i];
        }
        // At i = 0 the output is wholly the sample that followed the loop's last one, so the join
        // is continuous. The weight then moves to the real beginning over x samples.
        for (size_t i = 0; i < x; ++i) {
            float k = static_cast<float>(i) / static_cast<float>(x);
            mix.l[i] = longer.l[i] * k + longer.l[mix.n + i] * (1.0f - k);
            mix.r[i] = longer.r[i] * k + longer.r[mix.n + i] * (1.0f - k);
        }
        // Loops get no Edges: fading the ends would leave a dip at each turn.
        mix.Normalize(0.7f);
    } else {
        Effect(id, mix, seconds);
        mix.Normalize(0.7f);
        mix.Edges(0.001f, 0.01f);
    }
    StereoClip clip;
    clip.rate = rate;
    // The buffers are handed over without copying; mix must not be used after this.
    clip.left = std::move(mix.l);
    clip.right = std::move(mix.r);
    return clip;
}

}  // namespace rh::desktop
