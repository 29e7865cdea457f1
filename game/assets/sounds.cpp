#include "game/assets/sounds.h"

#include <algorithm>
#include <cmath>

#include "game/assets/file_formats.h"
#include "game/assets/noise.h"

namespace kelvorn::assets {

const SoundResource kSoundResources[5] = {
    {101, "shot", 1086},        {105, "monster", 2762}, {107, "ammunition", 1787},
    {108, "energy pack", 3242}, {109, "key", 11720},
};

namespace {

constexpr float kRate = static_cast<float>(kSampleRate);
constexpr float kPi = 3.14159265358979f;
// Partials above this would fold back below the 4000 Hz limit and sound harsh.
constexpr float kHighestPartial = 3700.0f;

using Signal = std::vector<float>;

float Seconds(std::size_t i) {
    return static_cast<float>(i) / kRate;
}

// Attack-then-exponential-decay envelope.
float Strike(float t, float attack, float decay) {
    if (t < 0.0f) return 0.0f;
    if (t < attack) return t / attack;
    return std::exp(-(t - attack) / decay);
}

// A rise, a hold and a fall, in seconds from the start of the note.
float Gate(float t, float attack, float length, float release) {
    if (t < 0.0f || t > length) return 0.0f;
    if (t < attack) return t / attack;
    if (t > length - release) return (length - t) / release;
    return 1.0f;
}

// Band-limited sawtooth and pulse by summing harmonics, phase in cycles.
float Saw(float phase, float frequency) {
    float sum = 0.0f;
    for (int k = 1; static_cast<float>(k) * frequency < kHighestPartial; ++k) {
        sum += std::sin(2.0f * kPi * static_cast<float>(k) * phase) / static_cast<float>(k);
    }
    return sum * 0.6f;
}

float Pulse(float phase, float frequency, float duty) {
    float sum = 0.0f;
    for (int k = 1; static_cast<float>(k) * frequency < kHighestPartial; ++k) {
        const float kf = static_cast<float>(k);
        sum += std::sin(kPi * kf * duty) / kf * std::cos(2.0f * kPi * kf * phase);
    }
    return sum * 1.1f;
}

// One-pole low-pass; `cutoff` in Hz.
struct LowPass {
    float state = 0.0f;
    float Run(float input, float cutoff) {
        const float a = 1.0f - std::exp(-2.0f * kPi * cutoff / kRate);
        state += a * (input - state);
        return state;
    }
};

// Resonant band-pass (state-variable filter) for vowel-like formants and metal rings.
struct BandPass {
    float low = 0.0f;
    float band = 0.0f;
    float Run(float input, float centre, float damping) {
        const float f = 2.0f * std::sin(kPi * centre / kRate);
        low += f * band;
        const float high = input - low - damping * band;
        band += f * high;
        return band;
    }
};

// The gunshot: a crack of bright noise over a low thump that drops in pitch.
Signal Shot(std::size_t n) {
    Signal s(n);
    Sequence random{0x5EED0101u};
    LowPass tone;
    float phase = 0.0f;
    for (std::size_t i = 0; i < n; ++i) {
        const float t = Seconds(i);
        const float noise = NextRandom(random) * 2.0f - 1.0f;
        const float cutoff = 300.0f + 3400.0f * std::exp(-t / 0.025f);
        const float body = t < 0.012f ? 1.0f : Strike(t - 0.012f, 0.0f, 0.035f);
        const float blast = tone.Run(noise, cutoff) * std::min(1.0f, t / 0.001f) * body * 1.9f;
        const float crack = noise * Strike(t, 0.0005f, 0.006f) * 0.5f;
        const float frequency = 50.0f + 170.0f * std::exp(-t / 0.02f);
        phase += frequency / kRate;
        const float thump = std::sin(2.0f * kPi * phase) * Strike(t, 0.003f, 0.045f) * 0.8f;
        s[i] = blast + crack + thump;
    }
    return s;
}

// The monster's growl: a rough, low sawtooth through a throat-like formant, pitch rising
// and then falling away, with breath noise.
Signal Growl(std::size_t n) {
    Signal s(n);
    Sequence random{0x5EED0105u};
    BandPass throat;
    BandPass mouth;
    LowPass breath;
    const float length = Seconds(n);
    float phase = 0.0f;
    float jitter = 0.0f;
    for (std::size_t i = 0; i < n; ++i) {
        const float t = Seconds(i);
        const float u = t / length;
        // Pitch contour: up from 78 Hz to 112 Hz in the first third, then down to 58 Hz.
        const float contour =
            u < 0.3f ? 78.0f + 34.0f * (u / 0.3f) : 112.0f - 54.0f * ((u - 0.3f) / 0.7f);
        if (phase >= 1.0f || i == 0) {
            phase -= std::floor(phase);
            jitter = (NextRandom(random) - 0.5f) * 0.16f;  // uneven cycles make it rasp
        }
        const float frequency = contour * (1.0f + jitter);
        phase += frequency / kRate;
        const float roughness = 0.65f + 0.35f * std::sin(2.0f * kPi * 31.0f * t);
        const float voice = Saw(phase, frequency) * roughness;
        const float noise = breath.Run(NextRandom(random) * 2.0f - 1.0f, 1400.0f) * 1.6f;
        const float formant = throat.Run(voice + noise * 0.5f, 520.0f, 0.5f) * 0.9f +
                              mouth.Run(voice, 1100.0f, 0.7f) * 0.45f + voice * 0.25f;
        s[i] = formant * Gate(t, 0.035f, length, 0.12f);
    }
    return s;
}

// One metallic hit: a click of noise, a short low body and bright decaying partials.
float Clank(float t, float noise, float pitch, float loudness) {
    if (t < 0.0f) return 0.0f;
    static constexpr float kPartials[4] = {1.0f, 1.51f, 2.37f, 2.76f};
    float ring = 0.0f;
    for (int k = 0; k < 4; ++k) {
        const float decay = 0.045f / (1.0f + static_cast<float>(k) * 0.6f);
        ring += std::sin(2.0f * kPi * pitch * kPartials[k] * t) * std::exp(-t / decay) /
                (1.0f + static_cast<float>(k) * 0.5f);
    }
    const float click = noise * Strike(t, 0.0005f, 0.004f);
    const float body = std::sin(2.0f * kPi * 240.0f * t) * Strike(t, 0.001f, 0.018f);
    return loudness * (ring * Strike(t, 0.0008f, 0.06f) * 0.7f + click * 0.8f + body * 0.6f);
}

// The ammunition box: a reload, "clack-CLACK".
Signal Clack(std::size_t n) {
    Signal s(n);
    Sequence random{0x5EED0107u};
    for (std::size_t i = 0; i < n; ++i) {
        const float t = Seconds(i);
        const float noise = NextRandom(random) * 2.0f - 1.0f;
        s[i] = Clank(t, noise, 1320.0f, 0.7f) + Clank(t - 0.105f, noise, 1050.0f, 1.0f);
    }
    return s;
}

// The energy pack: a bright arpeggio that rises and rings on.
Signal Chime(std::size_t n) {
    Signal s(n);
    static constexpr float kNotes[4] = {1046.5f, 1318.5f, 1568.0f, 2093.0f};  // C E G C
    const float length = Seconds(n);
    for (std::size_t i = 0; i < n; ++i) {
        const float t = Seconds(i);
        float sum = 0.0f;
        for (int k = 0; k < 4; ++k) {
            const float start = 0.065f * static_cast<float>(k);
            const float local = t - start;
            if (local < 0.0f) continue;
            const float f = kNotes[k] * (1.0f + 0.004f * std::sin(2.0f * kPi * 7.0f * local));
            const float tone =
                std::sin(2.0f * kPi * f * local) +
                0.25f * std::sin(2.0f * kPi * f * 2.0f * local) * std::exp(-local / 0.03f);
            sum += tone * Strike(local, 0.003f, 0.14f);
        }
        s[i] = sum * 0.45f * Gate(t, 0.001f, length, 0.05f);
    }
    return s;
}

// The key: a short victory fanfare on two pulse-wave voices.
Signal Fanfare(std::size_t n) {
    struct Note {
        float start;
        float length;
        float lead;   // Hz of the melody
        float under;  // Hz of the harmony below, 0 for none
    };
    static constexpr Note kScore[] = {
        {0.00f, 0.10f, 392.0f, 0.0f},     // G4
        {0.10f, 0.10f, 523.3f, 0.0f},     // C5
        {0.20f, 0.10f, 659.3f, 0.0f},     // E5
        {0.30f, 0.24f, 784.0f, 523.3f},   // G5 over C5
        {0.54f, 0.12f, 659.3f, 392.0f},   // E5 over G4
        {0.66f, 0.78f, 1046.5f, 659.3f},  // C6 over E5, held to the end
    };
    Signal s(n);
    const float length = Seconds(n);
    for (const Note& note : kScore) {
        float leadPhase = 0.0f;
        float underPhase = 0.0f;
        const auto first = static_cast<std::size_t>(note.start * kRate);
        const auto count = static_cast<std::size_t>(note.length * kRate);
        for (std::size_t j = 0; j < count && first + j < n; ++j) {
            const float local = Seconds(j);
            // Vibrato creeps in on the long last note.
            const float vibrato =
                1.0f + 0.008f * std::min(1.0f, local / 0.3f) * std::sin(2.0f * kPi * 6.0f * local);
            leadPhase += note.lead * vibrato / kRate;
            underPhase += note.under * vibrato / kRate;
            const float decay = 0.75f + 0.25f * std::exp(-local / 0.05f);
            const float envelope = Gate(local, 0.005f, note.length, 0.02f) * decay;
            float v = Pulse(leadPhase, note.lead, 0.25f) * 0.55f;
            if (note.under > 0.0f) v += Pulse(underPhase, note.under, 0.5f) * 0.3f;
            s[first + j] += v * envelope;
        }
    }
    for (std::size_t i = 0; i < n; ++i)
        s[i] *= Gate(Seconds(i), 0.001f, length, 0.25f);
    return s;
}

// Scales to a peak of 0.9 and converts to 8-bit unsigned; the ends are exact silence so
// that the sound starts and stops without a click. A `drive` above 1 saturates the sound
// softly, so that short peaks do not leave the body of the sound quiet.
std::vector<std::uint8_t> ToSamples(const Signal& signal, float drive) {
    float peak = 1e-6f;
    for (float v : signal)
        peak = std::max(peak, std::fabs(v));
    std::vector<std::uint8_t> out(signal.size());
    const std::size_t fade = std::min<std::size_t>(24, signal.size() / 4);
    for (std::size_t i = 0; i < signal.size(); ++i) {
        float v = std::tanh(drive * signal[i] / peak) / std::tanh(drive) * 0.9f;
        const std::size_t fromEnd = signal.size() - 1 - i;
        if (i < fade) v *= static_cast<float>(i) / static_cast<float>(fade);
        if (fromEnd < fade) v *= static_cast<float>(fromEnd) / static_cast<float>(fade);
        out[i] = static_cast<std::uint8_t>(std::clamp(std::lround(128.0f + v * 127.0f), 1L, 255L));
    }
    return out;
}

}  // namespace

std::vector<std::uint8_t> SynthesizeSound(int id) {
    for (const SoundResource& sound : kSoundResources) {
        if (sound.id != id) continue;
        const auto n = static_cast<std::size_t>(sound.totalBytes - kWaveHeaderSize);
        switch (id) {
            case 101:
                return ToSamples(Shot(n), 3.0f);
            case 105:
                return ToSamples(Growl(n), 3.0f);
            case 107:
                return ToSamples(Clack(n), 1.5f);
            case 108:
                return ToSamples(Chime(n), 1.0f);
            default:
                return ToSamples(Fanfare(n), 1.0f);
        }
    }
    return {};
}

}  // namespace kelvorn::assets
