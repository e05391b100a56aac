// Synthesises the game's four sound effects and its music loop.
//
//   make_sounds <SoundDir> <musicWavPath>
//
// writes player_shoot.wav, enemy_explode.wav, ammo_pack.wav and
// player_explode.wav into SoundDir (16-bit mono PCM at the game's mixer rate)
// and the music as 16-bit stereo PCM at 44100 Hz to musicWavPath, for an MP3
// encoder to compress. Everything is computed from pulse, triangle and noise
// oscillators with envelopes; the noise comes from our own LCG, so every run
// writes the same bytes.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

constexpr int kEffectRate = 22050; // the game opens its mixer at this rate
constexpr int kMusicRate = 44100;
constexpr int kMusicChannels = 2;
// Peaks stay below full scale: effects mix over the music and each other,
// and an MP3 decoder overshoots a little.
constexpr float kEffectPeak = 0.7f;
constexpr float kMusicPeak = 0.8f;
constexpr double kEffectFadeInSeconds = 0.003;
constexpr double kEffectFadeOutSeconds = 0.008;

// ---------------------------------------------------------------------------
// PCM buffers and WAV files

struct Pcm {
    int sampleRate = 0;
    int channels = 1;
    std::vector<float> samples; // interleaved frames

    std::size_t frameCount() const { return samples.size() / static_cast<std::size_t>(channels); }
};

Pcm silentPcm(int sampleRate, int channels, double seconds)
{
    Pcm pcm;
    pcm.sampleRate = sampleRate;
    pcm.channels = channels;
    pcm.samples.assign(static_cast<std::size_t>(std::lround(seconds * sampleRate)) * static_cast<std::size_t>(channels),
                       0.0f);
    return pcm;
}

void appendLittleEndian(std::vector<std::uint8_t>& bytes, std::uint32_t value, int byteCount)
{
    for (int i = 0; i < byteCount; ++i) bytes.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

void appendTag(std::vector<std::uint8_t>& bytes, const char* tag)
{
    bytes.insert(bytes.end(), tag, tag + 4);
}

std::int16_t toSample16(float value)
{
    const float clamped = std::clamp(value, -1.0f, 1.0f);
    return static_cast<std::int16_t>(std::lround(clamped * 32767.0f));
}

// A canonical 44-byte RIFF header followed by 16-bit little-endian samples.
bool writeWav(const std::string& path, const Pcm& pcm)
{
    const std::uint32_t dataBytes = static_cast<std::uint32_t>(pcm.samples.size() * 2);
    const std::uint32_t blockAlign = static_cast<std::uint32_t>(pcm.channels * 2);
    std::vector<std::uint8_t> bytes;
    bytes.reserve(44 + dataBytes);
    appendTag(bytes, "RIFF");
    appendLittleEndian(bytes, 36 + dataBytes, 4);
    appendTag(bytes, "WAVE");
    appendTag(bytes, "fmt ");
    appendLittleEndian(bytes, 16, 4);
    appendLittleEndian(bytes, 1, 2); // integer PCM
    appendLittleEndian(bytes, static_cast<std::uint32_t>(pcm.channels), 2);
    appendLittleEndian(bytes, static_cast<std::uint32_t>(pcm.sampleRate), 4);
    appendLittleEndian(bytes, static_cast<std::uint32_t>(pcm.sampleRate) * blockAlign, 4);
    appendLittleEndian(bytes, blockAlign, 2);
    appendLittleEndian(bytes, 16, 2);
    appendTag(bytes, "data");
    appendLittleEndian(bytes, dataBytes, 4);
    for (float sample : pcm.samples) {
        appendLittleEndian(bytes, static_cast<std::uint16_t>(toSample16(sample)), 2);
    }

    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) return false;
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    return std::fclose(file) == 0 && written;
}

float peakOf(const Pcm& pcm)
{
    float peak = 0.0f;
    for (float sample : pcm.samples) peak = std::max(peak, std::fabs(sample));
    return peak;
}

void normalise(Pcm& pcm, float targetPeak)
{
    const float peak = peakOf(pcm);
    if (peak <= 0.0f) return;
    const float gain = targetPeak / peak;
    for (float& sample : pcm.samples) sample *= gain;
}

// Linear ramps at both ends so the first and the last sample are exactly
// zero: an effect that starts or stops mid-wave clicks.
void fadeEdges(Pcm& pcm, double fadeInSeconds, double fadeOutSeconds)
{
    const std::size_t frames = pcm.frameCount();
    const std::size_t fadeIn = static_cast<std::size_t>(fadeInSeconds * pcm.sampleRate);
    const std::size_t fadeOut = static_cast<std::size_t>(fadeOutSeconds * pcm.sampleRate);
    for (std::size_t frame = 0; frame < frames; ++frame) {
        float gain = 1.0f;
        if (frame < fadeIn) gain = static_cast<float>(frame) / static_cast<float>(fadeIn);
        const std::size_t fromEnd = frames - 1 - frame;
        if (fromEnd < fadeOut) gain = std::min(gain, static_cast<float>(fromEnd) / static_cast<float>(fadeOut));
        const auto channels = static_cast<std::size_t>(pcm.channels);
        for (std::size_t channel = 0; channel < channels; ++channel) {
            pcm.samples[frame * channels + channel] *= gain;
        }
    }
}

// ---------------------------------------------------------------------------
// Oscillators

// A linear congruential generator: white noise that is the same on every run.
struct Noise {
    std::uint32_t state;

    float next()
    {
        state = state * 1664525u + 1013904223u;
        return static_cast<float>((state >> 9) & 0x7FFFu) / 16383.5f - 1.0f;
    }
};

// Noise that holds each value for a while: the lower the hold rate, the
// darker and grainier the rumble, like an old sound chip's noise channel.
struct HeldNoise {
    Noise noise;
    double phase = 1.0;
    float value = 0.0f;

    float next(double holdHz, double sampleRate)
    {
        phase += holdHz / sampleRate;
        if (phase >= 1.0) {
            phase -= std::floor(phase);
            value = noise.next();
        }
        return value;
    }
};

double fraction(double value) { return value - std::floor(value); }

// Smooths the step of a naive waveform over one sample on each side of a jump,
// which takes the harsh aliasing out of high pulse notes.
double polyBlep(double phase, double increment)
{
    if (phase < increment) {
        const double t = phase / increment;
        return t + t - t * t - 1.0;
    }
    if (phase > 1.0 - increment) {
        const double t = (phase - 1.0) / increment;
        return t * t + t + t + 1.0;
    }
    return 0.0;
}

// A pulse wave of the given duty cycle, centred on zero.
double pulseWave(double phase, double increment, double duty)
{
    double value = phase < duty ? 1.0 : -1.0;
    value += polyBlep(phase, increment);
    value -= polyBlep(fraction(phase + 1.0 - duty), increment);
    return value - (2.0 * duty - 1.0);
}

double triangleWave(double phase) { return 4.0 * std::fabs(phase - 0.5) - 1.0; }

double midiToHz(double note) { return 440.0 * std::pow(2.0, (note - 69.0) / 12.0); }

// Goes from `from` to `to` along an exponential curve as `progress` runs 0..1.
double sweep(double from, double to, double progress)
{
    return from * std::pow(to / from, std::clamp(progress, 0.0, 1.0));
}

// ---------------------------------------------------------------------------
// Sound effects (mono, at the mixer's rate)

Pcm finishEffect(Pcm pcm)
{
    fadeEdges(pcm, kEffectFadeInSeconds, kEffectFadeOutSeconds);
    normalise(pcm, kEffectPeak);
    return pcm;
}

// A short bright zap: a thin pulse diving in pitch over a breath of hiss.
Pcm makePlayerShoot()
{
    constexpr double kSeconds = 0.17;
    Pcm pcm = silentPcm(kEffectRate, 1, kSeconds);
    Noise hiss{0x5EED0001u};
    double phase = 0.0;
    for (std::size_t i = 0; i < pcm.samples.size(); ++i) {
        const double t = static_cast<double>(i) / kEffectRate;
        const double hz = sweep(1900.0, 260.0, t / 0.14);
        const double increment = hz / kEffectRate;
        phase = fraction(phase + increment);
        const double tone = pulseWave(phase, increment, 0.25) * std::exp(-t / 0.055);
        const double breath = hiss.next() * 0.35 * std::exp(-t / 0.012);
        pcm.samples[i] = static_cast<float>(tone + breath);
    }
    return finishEffect(pcm);
}

// A crunchy burst: coarse noise that darkens as it fades, over a low thump.
Pcm makeEnemyExplode()
{
    constexpr double kSeconds = 0.6;
    Pcm pcm = silentPcm(kEffectRate, 1, kSeconds);
    HeldNoise crunch{Noise{0x5EED0002u}};
    double thumpPhase = 0.0;
    for (std::size_t i = 0; i < pcm.samples.size(); ++i) {
        const double t = static_cast<double>(i) / kEffectRate;
        const double holdHz = sweep(9000.0, 700.0, t / kSeconds);
        const double noise = crunch.next(holdHz, kEffectRate) * std::exp(-t / 0.16);
        const double thumpHz = sweep(120.0, 35.0, t / 0.25);
        const double increment = thumpHz / kEffectRate;
        thumpPhase = fraction(thumpPhase + increment);
        const double thump = pulseWave(thumpPhase, increment, 0.5) * 0.55 * std::exp(-t / 0.08);
        pcm.samples[i] = static_cast<float>(noise + thump);
    }
    return finishEffect(pcm);
}

// A cheerful rising chime: four quick notes of a major chord, the last one
// ringing, with a triangle an octave below for body.
Pcm makeAmmoPack()
{
    constexpr double kSeconds = 0.45;
    constexpr double kNoteSeconds = 0.055;
    constexpr int kNotes[] = {72, 76, 79, 84};
    Pcm pcm = silentPcm(kEffectRate, 1, kSeconds);
    double pulsePhase = 0.0;
    double trianglePhase = 0.0;
    for (std::size_t i = 0; i < pcm.samples.size(); ++i) {
        const double t = static_cast<double>(i) / kEffectRate;
        const int step = std::min(static_cast<int>(t / kNoteSeconds), 3);
        const double sinceNote = t - step * kNoteSeconds;
        const double hz = midiToHz(kNotes[step]);
        const double increment = hz / kEffectRate;
        pulsePhase = fraction(pulsePhase + increment);
        trianglePhase = fraction(trianglePhase + increment / 2.0);
        const double decay = step < 3 ? std::exp(-sinceNote / 0.08) : std::exp(-sinceNote / 0.12);
        const double value = pulseWave(pulsePhase, increment, 0.5) * 0.6 + triangleWave(trianglePhase) * 0.5;
        pcm.samples[i] = static_cast<float>(value * decay);
    }
    return finishEffect(pcm);
}

// The ship breaking up: a long rumble with two later cracks, a deep falling
// triangle, and a falling whine over the first half second.
Pcm makePlayerExplode()
{
    constexpr double kSeconds = 1.5;
    constexpr double kCrackTimes[] = {0.0, 0.22, 0.47};
    Pcm pcm = silentPcm(kEffectRate, 1, kSeconds);
    HeldNoise rumble{Noise{0x5EED0004u}};
    HeldNoise crack{Noise{0x5EED0005u}};
    double rumblePhase = 0.0;
    double whinePhase = 0.0;
    for (std::size_t i = 0; i < pcm.samples.size(); ++i) {
        const double t = static_cast<double>(i) / kEffectRate;
        const double body = rumble.next(sweep(4500.0, 140.0, t / kSeconds), kEffectRate) * std::exp(-t / 0.5);
        double cracks = 0.0;
        for (double start : kCrackTimes) {
            if (t >= start) cracks += std::exp(-(t - start) / 0.06);
        }
        const double crackle = crack.next(7000.0, kEffectRate) * 0.5 * cracks;
        const double rumbleIncrement = sweep(95.0, 28.0, t / 1.2) / kEffectRate;
        rumblePhase = fraction(rumblePhase + rumbleIncrement);
        const double low = triangleWave(rumblePhase) * 0.7 * std::exp(-t / 0.45);
        const double whineIncrement = sweep(640.0, 60.0, t / 0.6) / kEffectRate;
        whinePhase = fraction(whinePhase + whineIncrement);
        const double whine = t < 0.6 ? pulseWave(whinePhase, whineIncrement, 0.5) * 0.18 * (1.0 - t / 0.6) : 0.0;
        pcm.samples[i] = static_cast<float>(body + crackle + low + whine);
    }
    return finishEffect(pcm);
}

// ---------------------------------------------------------------------------
// The music: 32 bars of 4/4 at 120 beats a minute, in A minor, as a loop

constexpr double kBeatsPerMinute = 120.0;
constexpr int kStepsPerBar = 16; // sixteenth notes
constexpr double kStepSeconds = 60.0 / kBeatsPerMinute / 4.0;
constexpr int kBars = 32;
constexpr double kLoopSeconds = kBars * kStepsPerBar * kStepSeconds; // 64 s

enum class Wave { Pulse, Triangle };

struct Instrument {
    Wave wave;
    double duty;
    double volume;
    double attackSeconds;
    double decaySeconds;
    double sustain;
    double releaseSeconds;
    double vibratoCents;
    double vibratoDelaySeconds;
    double pan; // -1 left .. 1 right
};

constexpr Instrument kLeadThin{Wave::Pulse, 0.25, 0.24, 0.004, 0.12, 0.7, 0.06, 16.0, 0.18, -0.15};
constexpr Instrument kLeadRound{Wave::Pulse, 0.5, 0.19, 0.006, 0.2, 0.75, 0.08, 22.0, 0.15, -0.15};
constexpr Instrument kLeadReedy{Wave::Pulse, 0.125, 0.26, 0.004, 0.12, 0.7, 0.06, 16.0, 0.18, -0.15};
constexpr Instrument kArp{Wave::Pulse, 0.125, 0.07, 0.002, 0.08, 0.35, 0.025, 0.0, 0.0, 0.35};
constexpr Instrument kBass{Wave::Pulse, 0.5, 0.19, 0.003, 0.15, 0.8, 0.025, 0.0, 0.0, 0.0};
constexpr Instrument kPad{Wave::Triangle, 0.5, 0.17, 0.03, 0.3, 0.75, 0.12, 10.0, 0.3, -0.25};

enum class ArpStyle { None, Sixteenths, Eighths };

// One bar of the song. Lead: sixteen steps of note names ("A4", "G#5"),
// "-" to hold the note before, "." for silence. Bass: the same, with
// semitones above the chord's root (placed in the second octave) instead of
// names. Drums: sixteen steps of k kick, s snare, g ghost snare, h closed
// hat, o open hat, K kick and hat, S snare and hat, "." nothing.
struct Bar {
    const char* chord;
    const Instrument* leadVoice;
    const char* lead;
    const char* bass;
    ArpStyle arp;
    bool pad;
    const char* drums;
};

constexpr const char* kNoLead = ". . . . . . . . . . . . . . . .";

constexpr const char* kBassIntro = "0 - - - - - - - 0 - - - 7 - - -";
constexpr const char* kBassPulse = "0 - 12 - 0 - 12 - 0 - 12 - 0 - 12 -";
constexpr const char* kBassWalkUp = "0 - 12 - 0 - 12 - 0 - 12 - 2 - 4 -"; // climbs from E into A
constexpr const char* kBassDrive = "0 - 0 12 0 - 0 12 0 - 0 12 7 - 12 -";
constexpr const char* kBassSway = "0 - - 0 - - 12 - 0 - - 0 - - 7 -";

constexpr const char* kDrumsOpen = "K.......h.......";
constexpr const char* kDrumsStir = "K.....h.K...h.h.";
constexpr const char* kDrumsBeat = "K.h.S.h.K.K.S.hh";
constexpr const char* kDrumsDrive = "K.hhS.hhK.KhS.ho";
constexpr const char* kDrumsHalf = "K.h.h.h.S.h.h.hK";
constexpr const char* kDrumsFill = "K.h.S.h.K.s.ssss";
constexpr const char* kDrumsBigFill = "K.h.S.gsK.sgssss";

// The last bar's E major leads straight back into the first bar's A minor.
const Bar kSong[kBars] = {
    // Intro: the groove gathers.
    {"Am", &kLeadThin, kNoLead, kBassIntro, ArpStyle::Sixteenths, true, kDrumsOpen},
    {"F", &kLeadThin, kNoLead, kBassIntro, ArpStyle::Sixteenths, true, kDrumsStir},
    {"G", &kLeadThin, kNoLead, kBassPulse, ArpStyle::Sixteenths, true, kDrumsBeat},
    {"E", &kLeadThin, kNoLead, kBassWalkUp, ArpStyle::Sixteenths, true, kDrumsFill},
    // The theme.
    {"Am", &kLeadThin, "A4 - - - E5 - - - D5 - C5 - B4 - C5 -", kBassPulse, ArpStyle::Sixteenths, false, kDrumsBeat},
    {"F", &kLeadThin, "A4 - - - - - - - . . F4 - A4 - C5 -", kBassPulse, ArpStyle::Sixteenths, false, kDrumsBeat},
    {"C", &kLeadThin, "E5 - - - G5 - - - F5 - E5 - D5 - E5 -", kBassPulse, ArpStyle::Sixteenths, false, kDrumsBeat},
    {"G", &kLeadThin, "D5 - - - - - - - B4 - - - G4 - - -", kBassPulse, ArpStyle::Sixteenths, false, kDrumsBeat},
    {"Am", &kLeadThin, "A4 - - - E5 - - - D5 - C5 - B4 - C5 -", kBassPulse, ArpStyle::Sixteenths, false, kDrumsBeat},
    {"F", &kLeadThin, "A4 - - - C5 - F5 - - - E5 - F5 - A5 -", kBassPulse, ArpStyle::Sixteenths, false, kDrumsBeat},
    {"G", &kLeadThin, "G5 - - - - - F5 - E5 - D5 - B4 - D5 -", kBassPulse, ArpStyle::Sixteenths, false, kDrumsBeat},
    {"E", &kLeadThin, "E5 - - - - - - - G#4 - B4 - E5 - G#5 -", kBassWalkUp, ArpStyle::Sixteenths, false, kDrumsFill},
    // The theme again, an octave up and busier, over a driving bass.
    {"Am", &kLeadThin, "A5 - - - E5 - A5 - C6 - B5 - A5 - E5 -", kBassDrive, ArpStyle::Sixteenths, true, kDrumsDrive},
    {"F", &kLeadThin, "F5 - - - A5 - - - C6 - A5 - F5 - A5 -", kBassDrive, ArpStyle::Sixteenths, true, kDrumsDrive},
    {"C", &kLeadThin, "G5 - - - E5 - G5 - C6 - - - B5 - G5 -", kBassDrive, ArpStyle::Sixteenths, true, kDrumsDrive},
    {"G", &kLeadThin, "D6 - - - B5 - - - G5 - - - A5 - B5 -", kBassDrive, ArpStyle::Sixteenths, true, kDrumsDrive},
    {"Am", &kLeadThin, "C6 - - - B5 - A5 - E5 - - - A5 - C6 -", kBassDrive, ArpStyle::Sixteenths, true, kDrumsDrive},
    {"F", &kLeadThin, "F6 - - - E6 - C6 - A5 - - - C6 - A5 -", kBassDrive, ArpStyle::Sixteenths, true, kDrumsDrive},
    {"G", &kLeadThin, "B5 - - - G5 - B5 - D6 - - - B5 - D6 -", kBassDrive, ArpStyle::Sixteenths, true, kDrumsDrive},
    {"E", &kLeadThin, "E6 - - - - - - - - - - - . . . .", kBassDrive, ArpStyle::Sixteenths, true, kDrumsBigFill},
    // A broader middle part: long notes in a rounder voice, half-time drums.
    {"F", &kLeadRound, "C5 - - - - - - - A4 - - - C5 - F5 -", kBassSway, ArpStyle::Eighths, true, kDrumsHalf},
    {"G", &kLeadRound, "D5 - - - - - - - B4 - - - D5 - G5 -", kBassSway, ArpStyle::Eighths, true, kDrumsHalf},
    {"Em", &kLeadRound, "E5 - - - - - - - B4 - - - G5 - - -", kBassSway, ArpStyle::Eighths, true, kDrumsHalf},
    {"Am", &kLeadRound, "A5 - - - - - - - - - - - E5 - - -", kBassSway, ArpStyle::Eighths, true, kDrumsHalf},
    {"Dm", &kLeadRound, "F5 - - - - - E5 - D5 - - - A4 - - -", kBassSway, ArpStyle::Eighths, true, kDrumsHalf},
    {"Em", &kLeadRound, "G5 - - - - - F5 - E5 - - - B4 - - -", kBassSway, ArpStyle::Eighths, true, kDrumsHalf},
    {"F", &kLeadRound, "A5 - - - G5 - F5 - E5 - F5 - A5 - C6 -", kBassSway, ArpStyle::Eighths, true, kDrumsHalf},
    {"E", &kLeadRound, "B5 - - - - - - - G#5 - - - E5 - - -", kBassWalkUp, ArpStyle::Sixteenths, true, kDrumsBigFill},
    // The theme's opening, in a reedy voice, winding down into the intro.
    {"Am", &kLeadReedy, "A4 - - - E5 - - - D5 - C5 - B4 - C5 -", kBassPulse, ArpStyle::Sixteenths, false, kDrumsBeat},
    {"F", &kLeadReedy, "A4 - - - - - - - C5 - - - F5 - - -", kBassPulse, ArpStyle::Sixteenths, false, kDrumsBeat},
    {"G", &kLeadReedy, "D5 - - - - - - - B4 - - - G4 - B4 -", kBassPulse, ArpStyle::Sixteenths, false, kDrumsBeat},
    {"E", &kLeadReedy, "E5 - - - - - - - D5 - - - B4 - G#4 -", kBassWalkUp, ArpStyle::Sixteenths, false, kDrumsFill},
};

// Semitone of a note letter within its octave (C = 0).
int letterSemitone(char letter)
{
    switch (letter) {
    case 'C': return 0;
    case 'D': return 2;
    case 'E': return 4;
    case 'F': return 5;
    case 'G': return 7;
    case 'A': return 9;
    case 'B': return 11;
    default: return -1;
    }
}

// "A4" -> 69, "G#5" -> 80, "Bb3" -> 58.
int parseNoteName(const std::string& name)
{
    int semitone = letterSemitone(name[0]);
    std::size_t next = 1;
    if (next < name.size() && name[next] == '#') { ++semitone; ++next; }
    else if (next < name.size() && name[next] == 'b') { --semitone; ++next; }
    const int octave = std::stoi(name.substr(next));
    return 12 * (octave + 1) + semitone;
}

struct Chord {
    int rootSemitone; // C = 0
    bool minor;
};

Chord parseChord(const std::string& name)
{
    int root = letterSemitone(name[0]);
    std::size_t next = 1;
    if (next < name.size() && name[next] == '#') { ++root; ++next; }
    else if (next < name.size() && name[next] == 'b') { --root; ++next; }
    return Chord{(root + 12) % 12, next < name.size() && name[next] == 'm'};
}

// The chord's root as a MIDI note between `lowest` and `lowest` + 11.
int rootFrom(const Chord& chord, int lowest)
{
    return lowest + ((chord.rootSemitone - lowest) % 12 + 12) % 12;
}

std::vector<std::string> splitSteps(const char* text)
{
    std::vector<std::string> steps;
    std::string current;
    for (const char* c = text; *c != '\0'; ++c) {
        if (*c == ' ') {
            if (!current.empty()) steps.push_back(current);
            current.clear();
        } else {
            current += *c;
        }
    }
    if (!current.empty()) steps.push_back(current);
    return steps;
}

struct Note {
    double startSeconds;
    double gateSeconds;
    double midi;
    const Instrument* instrument;
};

enum class Drum { Kick, Snare, GhostSnare, ClosedHat, OpenHat };

struct DrumHit {
    double startSeconds;
    Drum drum;
};

double stepStart(int bar, int step) { return (bar * kStepsPerBar + step) * kStepSeconds; }

// Turns one bar's step text into notes; `pitchOf` maps a step's token to a
// MIDI note. Notes are cut a little short so repeated pitches re-articulate.
template <class PitchOf>
void addSteps(std::vector<Note>& notes, int bar, const char* text, const Instrument& instrument, PitchOf pitchOf)
{
    const std::vector<std::string> steps = splitSteps(text);
    if (steps.size() != static_cast<std::size_t>(kStepsPerBar)) {
        std::fprintf(stderr, "bar %d: %zu steps in \"%s\"\n", bar + 1, steps.size(), text);
        std::exit(1);
    }
    for (int step = 0; step < kStepsPerBar; ++step) {
        const std::string& token = steps[static_cast<std::size_t>(step)];
        if (token == "-" || token == ".") continue;
        int length = 1;
        while (step + length < kStepsPerBar && steps[static_cast<std::size_t>(step + length)] == "-") ++length;
        notes.push_back(Note{stepStart(bar, step), length * kStepSeconds - 0.02, static_cast<double>(pitchOf(token)), &instrument});
    }
}

void addArpeggio(std::vector<Note>& notes, int bar, const Chord& chord, ArpStyle style)
{
    if (style == ArpStyle::None) return;
    const int root = rootFrom(chord, 57);
    const int tones[] = {root, root + (chord.minor ? 3 : 4), root + 7, root + 12};
    const int stride = style == ArpStyle::Sixteenths ? 1 : 2;
    for (int step = 0; step < kStepsPerBar; step += stride) {
        const int tone = tones[(step / stride) % 4];
        notes.push_back(Note{stepStart(bar, step), stride * kStepSeconds * 0.6, static_cast<double>(tone), &kArp});
    }
}

// Two half notes of the chord's third and fifth, held under everything.
void addPad(std::vector<Note>& notes, int bar, const Chord& chord)
{
    const int root = rootFrom(chord, 57);
    const double half = kStepsPerBar / 2 * kStepSeconds;
    notes.push_back(Note{stepStart(bar, 0), half - 0.03, static_cast<double>(root + (chord.minor ? 3 : 4)), &kPad});
    notes.push_back(Note{stepStart(bar, kStepsPerBar / 2), half - 0.03, static_cast<double>(root + 7), &kPad});
}

void addDrums(std::vector<DrumHit>& hits, int bar, const char* pattern)
{
    for (int step = 0; step < kStepsPerBar && pattern[step] != '\0'; ++step) {
        const double start = stepStart(bar, step);
        switch (pattern[step]) {
        case 'k': hits.push_back({start, Drum::Kick}); break;
        case 'K': hits.push_back({start, Drum::Kick}); hits.push_back({start, Drum::ClosedHat}); break;
        case 's': hits.push_back({start, Drum::Snare}); break;
        case 'S': hits.push_back({start, Drum::Snare}); hits.push_back({start, Drum::ClosedHat}); break;
        case 'g': hits.push_back({start, Drum::GhostSnare}); break;
        case 'h': hits.push_back({start, Drum::ClosedHat}); break;
        case 'o': hits.push_back({start, Drum::OpenHat}); break;
        default: break;
        }
    }
}

// A stereo buffer exactly one loop long. Whatever sounds past the loop's end
// is added back at its start, so the tails of the last bar ring on over the
// first and the loop joins without a seam.
struct LoopBuffer {
    std::size_t frames;
    std::vector<float> samples; // interleaved left/right

    explicit LoopBuffer(std::size_t frameCount) : frames(frameCount), samples(frameCount * 2, 0.0f) {}

    void add(std::size_t frame, double left, double right)
    {
        const std::size_t at = frame % frames;
        samples[at * 2] += static_cast<float>(left);
        samples[at * 2 + 1] += static_cast<float>(right);
    }
};

double leftGain(double pan) { return std::min(1.0, 1.0 - pan); }
double rightGain(double pan) { return std::min(1.0, 1.0 + pan); }

double envelopeAt(const Instrument& instrument, double t, double gateSeconds)
{
    double level;
    if (t < instrument.attackSeconds) {
        level = t / instrument.attackSeconds;
    } else if (t < instrument.attackSeconds + instrument.decaySeconds) {
        level = 1.0 - (1.0 - instrument.sustain) * (t - instrument.attackSeconds) / instrument.decaySeconds;
    } else {
        level = instrument.sustain;
    }
    if (t > gateSeconds) level *= std::max(0.0, 1.0 - (t - gateSeconds) / instrument.releaseSeconds);
    return level;
}

void renderNote(LoopBuffer& buffer, const Note& note)
{
    const Instrument& instrument = *note.instrument;
    const std::size_t first = static_cast<std::size_t>(std::lround(note.startSeconds * kMusicRate));
    const std::size_t length = static_cast<std::size_t>((note.gateSeconds + instrument.releaseSeconds) * kMusicRate);
    const double hz = midiToHz(note.midi);
    const double left = leftGain(instrument.pan) * instrument.volume;
    const double right = rightGain(instrument.pan) * instrument.volume;
    double phase = 0.0;
    for (std::size_t i = 0; i < length; ++i) {
        const double t = static_cast<double>(i) / kMusicRate;
        double bend = 1.0;
        if (instrument.vibratoCents > 0.0 && t > instrument.vibratoDelaySeconds) {
            const double wobble = triangleWave(fraction((t - instrument.vibratoDelaySeconds) * 5.5));
            bend = std::pow(2.0, wobble * instrument.vibratoCents / 1200.0);
        }
        const double increment = hz * bend / kMusicRate;
        phase = fraction(phase + increment);
        const double wave = instrument.wave == Wave::Pulse ? pulseWave(phase, increment, instrument.duty) : triangleWave(phase);
        const double value = wave * envelopeAt(instrument, t, note.gateSeconds);
        buffer.add(first + i, value * left, value * right);
    }
}

void renderDrum(LoopBuffer& buffer, const DrumHit& hit, Noise& noise)
{
    double seconds = 0.0;
    switch (hit.drum) {
    case Drum::Kick: seconds = 0.25; break;
    case Drum::Snare: case Drum::GhostSnare: seconds = 0.22; break;
    case Drum::ClosedHat: seconds = 0.06; break;
    case Drum::OpenHat: seconds = 0.3; break;
    }
    const std::size_t first = static_cast<std::size_t>(std::lround(hit.startSeconds * kMusicRate));
    const std::size_t length = static_cast<std::size_t>(seconds * kMusicRate);
    const std::size_t fadeOut = kMusicRate / 200; // 5 ms
    double phase = 0.0;
    float previous = 0.0f;
    for (std::size_t i = 0; i < length; ++i) {
        const double t = static_cast<double>(i) / kMusicRate;
        const float white = noise.next();
        double value = 0.0;
        double pan = 0.0;
        switch (hit.drum) {
        case Drum::Kick: {
            // A triangle whose pitch drops fast: the classic chip kick.
            const double hz = 45.0 + 110.0 * std::exp(-t / 0.03);
            phase = fraction(phase + hz / kMusicRate);
            value = 0.42 * (triangleWave(phase) * std::exp(-t / 0.12) + white * 0.3 * std::exp(-t / 0.002));
            break;
        }
        case Drum::Snare:
        case Drum::GhostSnare: {
            phase = fraction(phase + sweep(190.0, 150.0, t / 0.05) / kMusicRate);
            value = white * 0.8 * std::exp(-t / 0.07) + triangleWave(phase) * 0.5 * std::exp(-t / 0.04);
            value *= hit.drum == Drum::Snare ? 0.22 : 0.08;
            break;
        }
        case Drum::ClosedHat:
        case Drum::OpenHat: {
            // Differenced noise keeps only the hiss.
            const double tau = hit.drum == Drum::ClosedHat ? 0.018 : 0.09;
            value = (white - previous) * 0.5 * std::exp(-t / tau) * 0.1;
            pan = 0.3;
            break;
        }
        }
        previous = white;
        if (length - i < fadeOut) value *= static_cast<double>(length - i) / fadeOut;
        buffer.add(first + i, value * leftGain(pan), value * rightGain(pan));
    }
}

// A ping-pong echo on the lead: each repeat swaps sides. It runs over the
// loop twice so the echoes of the last bars carry on into the first.
void addEcho(LoopBuffer& mix, const LoopBuffer& dry, double delaySeconds, double feedback, double level)
{
    const std::size_t delay = static_cast<std::size_t>(std::lround(delaySeconds * kMusicRate));
    std::vector<float> echo(dry.samples.size(), 0.0f);
    for (int pass = 0; pass < 2; ++pass) {
        for (std::size_t frame = 0; frame < dry.frames; ++frame) {
            const std::size_t from = (frame + dry.frames - delay) % dry.frames;
            const float left = dry.samples[from * 2] + static_cast<float>(feedback) * echo[from * 2];
            const float right = dry.samples[from * 2 + 1] + static_cast<float>(feedback) * echo[from * 2 + 1];
            echo[frame * 2] = right;
            echo[frame * 2 + 1] = left;
        }
    }
    for (std::size_t i = 0; i < mix.samples.size(); ++i) {
        mix.samples[i] += dry.samples[i] + static_cast<float>(level) * echo[i];
    }
}

// A gentle one-pole low-pass that takes the edge off the pulses; it also runs
// over the loop twice so its state at the start is the state at the end.
void softenHighs(LoopBuffer& buffer, double cutoffHz)
{
    const double alpha = 1.0 - std::exp(-2.0 * 3.14159265358979323846 * cutoffHz / kMusicRate);
    double state[2] = {0.0, 0.0};
    std::vector<float> output(buffer.samples.size());
    for (int pass = 0; pass < 2; ++pass) {
        for (std::size_t i = 0; i < buffer.samples.size(); ++i) {
            double& channelState = state[i % 2];
            channelState += alpha * (buffer.samples[i] - channelState);
            output[i] = static_cast<float>(channelState);
        }
    }
    buffer.samples = output;
}

Pcm makeMusic()
{
    std::vector<Note> leadNotes;
    std::vector<Note> backingNotes;
    std::vector<DrumHit> hits;
    for (int bar = 0; bar < kBars; ++bar) {
        const Bar& plan = kSong[bar];
        const Chord chord = parseChord(plan.chord);
        const int bassRoot = rootFrom(chord, 40);
        addSteps(leadNotes, bar, plan.lead, *plan.leadVoice, [](const std::string& token) { return parseNoteName(token); });
        addSteps(backingNotes, bar, plan.bass, kBass, [bassRoot](const std::string& token) { return bassRoot + std::stoi(token); });
        addArpeggio(backingNotes, bar, chord, plan.arp);
        if (plan.pad) addPad(backingNotes, bar, chord);
        addDrums(hits, bar, plan.drums);
    }

    const std::size_t frames = static_cast<std::size_t>(std::lround(kLoopSeconds * kMusicRate));
    LoopBuffer lead(frames);
    for (const Note& note : leadNotes) renderNote(lead, note);
    LoopBuffer mix(frames);
    for (const Note& note : backingNotes) renderNote(mix, note);
    Noise drumNoise{0x5EED0010u};
    for (const DrumHit& hit : hits) renderDrum(mix, hit, drumNoise);
    addEcho(mix, lead, 3 * kStepSeconds, 0.32, 0.35);
    softenHighs(mix, 11000.0);

    Pcm pcm;
    pcm.sampleRate = kMusicRate;
    pcm.channels = kMusicChannels;
    pcm.samples = std::move(mix.samples);
    normalise(pcm, kMusicPeak);
    return pcm;
}

bool writeOrComplain(const std::string& path, const Pcm& pcm)
{
    if (writeWav(path, pcm)) return true;
    std::fprintf(stderr, "make_sounds: cannot write %s\n", path.c_str());
    return false;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: make_sounds <SoundDir> <musicWavPath>\n");
        return 2;
    }
    const std::string soundDir = argv[1];
    bool ok = writeOrComplain(soundDir + "/player_shoot.wav", makePlayerShoot());
    ok = writeOrComplain(soundDir + "/enemy_explode.wav", makeEnemyExplode()) && ok;
    ok = writeOrComplain(soundDir + "/ammo_pack.wav", makeAmmoPack()) && ok;
    ok = writeOrComplain(soundDir + "/player_explode.wav", makePlayerExplode()) && ok;
    ok = writeOrComplain(argv[2], makeMusic()) && ok;
    return ok ? 0 : 1;
}
