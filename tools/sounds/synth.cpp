// Sound synthesis: additive and subtractive voices with simple envelopes. Every voice is a
// deterministic function of its recipe, so a build always writes the same bytes.
#include "tools/sounds/synth.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace sounds {
namespace {

// Turns recipe text into WAVE bytes in three steps: parseSoundRecipe makes a recipe of each good
// line and an error of each bad one, synthesize renders one recipe to 16-bit samples, and wavFile
// puts a header before them. A voice works in doubles, with full scale at 1, and the conversion to
// integers comes last. A malformed number only clears a shared flag, which synthesize tests once
// the voice has run. Nothing is kept between calls.
constexpr double kPi = 3.14159265358979323846;

// Empty parts are dropped, so a run of separators counts as one: "a,,b" gives a and b. The parts
// are views into the given text, which must outlive them.
std::vector<std::string_view> split(std::string_view text, char separator) {
    std::vector<std::string_view> parts;
    size_t start = 0;
    while (start <= text.size()) {
        size_t end = text.find(separator, start);
        if (end == std::string_view::npos) end = text.size();
        if (end > start) parts.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return parts;
}

// The whole text has to be used up, so "6x" fails, and the finite test turns away "inf", "nan" and
// values too large for a double.
bool toNumber(const std::string& text, double& out) {
    if (text.empty()) return false;
    char* end = nullptr;
    out = std::strtod(text.c_str(), &end);
    return end == text.c_str() + text.size() && std::isfinite(out);
}

// A missing key gives the fallback and is no error. Bad text clears the flag, which is never set
// again here, so one flag can gather the outcome of several calls.
double param(const SoundRecipe& r, const std::string& key, double fallback, bool& ok) {
    auto it = r.params.find(key);
    if (it == r.params.end()) return fallback;
    double value = 0;
    if (!toNumber(it->second, value)) ok = false;
    return value;
}

// The phase is counted in whole cycles, not radians, and only its fraction matters. The triangle
// runs from 1 at phase 0 through 0 at a quarter to -1 at a half. Square and saw are scaled down to
// 0.6 and 0.7, and an unknown shape falls through to the sine.
double wave(const std::string& shape, double phase) {
    double p = phase - std::floor(phase);
    if (shape == "square") return p < 0.5 ? 0.6 : -0.6;
    if (shape == "triangle") return 4 * std::fabs(p - 0.5) - 1;
    if (shape == "saw") return (2 * p - 1) * 0.7;
    return std::sin(2 * kPi * p);
}

// Noise from a fixed seed.
struct Noise {
    uint32_t state = 0x9e3779b9u;
    double next() {
        // Relies on unsigned arithmetic wrapping at 32 bits.
        state = state * 1664525u + 1013904223u;
        // The upper 24 bits divided by 2^24 give 0 up to just under 1, which is then stretched to
        // -1 up to just under 1.
        return (state >> 8) / double(1 << 24) * 2 - 1;
    }
};

constexpr double kMinBpm = 1;
constexpr double kMaxBpm = 1000;

void addMusic(const SoundRecipe& r, std::vector<double>& out, bool& ok, std::string& error) {
    double bpm = param(r, "bpm", 100, ok);
    std::string shape = r.params.count("wave") ? r.params.at("wave") : "triangle";
    std::vector<double> notes;
    if (r.params.count("notes")) {
        for (std::string_view name : split(r.params.at("notes"), ',')) {
            double f = name == "-" ? 0 : noteFrequency(name);
            // A rest is stored as frequency 0, which is also what noteFrequency returns for a bad
            // name, so the name itself has to tell them apart.
            if (f == 0 && name != "-") {
                error = "unknown note " + std::string(name);
                ok = false;
                return;
            }
            notes.push_back(f);
        }
    }
    // Outside this range an eighth note would be shorter than a sample (and the notes would
    // never move on) or too long to have a length at all.
    if (notes.empty() || !(bpm >= kMinBpm && bpm <= kMaxBpm)) {
        // The range test is negated as a whole so that a NaN, for which every comparison is false,
        // ends up here too.
        error = "music needs notes=... and a bpm of 1 to 1000";
        ok = false;
        return;
    }
    // Eighth notes; every fourth note also sounds an octave lower as the bass.
    size_t step = size_t(kSampleRate * 30.0 / bpm);
    // Walks the buffer one eighth note at a time, which is 30 / bpm seconds or 0.3 at 100 bpm, and
    // starts the notes again when they run out. Rests advance the count as well, so the bass stays
    // on every fourth place.
    for (size_t start = 0, i = 0; start < out.size(); start += step, ++i) {
        double f = notes[i % notes.size()];
        if (f == 0) continue;
        bool bass = i % 4 == 0;
        // A bass note rings for four steps, up to the next bass place, and is cut at the end of
        // the buffer.
        size_t length = std::min(out.size() - start, step * (bass ? 4 : 1));
        for (size_t n = 0; n < length; ++n) {
            double t = double(n) / kSampleRate;
            // The sound rises to full level in 5 ms and then dies away, more slowly for the bass
            // so that it carries under the notes that follow.
            double env = std::min(1.0, t * 200) * std::exp(-t * (bass ? 1.5 : 6));
            double v = 0.28 * wave(shape, f * t) * env;
            if (bass) v += 0.22 * wave("sine", f / 2 * t) * env;
            // Added, not assigned, because a bass note overlaps the next three.
            out[start + n] += v;
        }
    }
}

}  // namespace

// Reads a capital letter, an optional # or b, and one octave digit, and returns 0 for anything
// else. Pitch is counted in semitones from A4 at 440 Hz: C4 is 0 - 9 + 0 = -9, about 261.6 Hz, and
// Bb3 is 10 - 9 - 12 = -11, about 233.1 Hz.
double noteFrequency(std::string_view note) {
    static const int semitones[7] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G from C
    if (note.size() < 2 || note[0] < 'A' || note[0] > 'G') return 0;
    int semitone = semitones[note[0] - 'A'];
    size_t i = 1;
    if (note[i] == '#')
        semitone += 1, ++i;
    else if (note[i] == 'b')
        semitone -= 1, ++i;
    // The length is tested first, so "C#" without an octave is turned away before a character past
    // its end is read.
    if (i + 1 != note.size() || note[i] < '0' || note[i] > '8') return 0;
    int octave = note[i] - '0';
    int fromA4 = semitone - 9 + (octave - 4) * 12;
    return 440.0 * std::pow(2.0, fromA4 / 12.0);
}

SoundRecipeResult parseSoundRecipe(std::string_view text) {
    SoundRecipeResult result;
    int number = 0;
    for (size_t start = 0; start < text.size();) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(start, end - start);
        // Moved on before any of the skips below, which would otherwise read the same line
        // forever. The line number likewise counts blank and comment lines, so that it matches an
        // editor's.
        start = end + 1;
        ++number;
        // Takes off the carriage return of a Windows line ending, which would otherwise stick to
        // the last cell.
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (line.empty() || line[0] == '#') continue;
        std::vector<std::string_view> cells = split(line, '\t');
        auto error = [&](const std::string& message) {
            result.errors.push_back("line " + std::to_string(number) + ": " + message);
        };
        if (cells.size() < 3 || cells.size() > 4) {
            error("expected file, kind, seconds and parameters, tab-separated");
            continue;
        }
        SoundRecipe recipe;
        recipe.line = number;
        recipe.file = std::string(cells[0]);
        recipe.kind = std::string(cells[1]);
        // The name is later appended to the output folder, and a slash or ".." could lead out of
        // it.
        if (recipe.file.find('/') != std::string::npos ||
            recipe.file.find("..") != std::string::npos) {
            error("a sound file name may not contain a path: " + recipe.file);
            continue;
        }
        // The limits also serve synthesize, which sizes its buffer by the seconds and divides by
        // them.
        if (!toNumber(std::string(cells[2]), recipe.seconds) || recipe.seconds <= 0 ||
            recipe.seconds > 60) {
            error("seconds must be a number above 0 and at most 60");
            continue;
        }
        bool ok = true;
        if (cells.size() == 4) {
            for (std::string_view pair : split(cells[3], ' ')) {
                // Only the first equals sign splits the pair. A key is required, but an empty
                // value passes here and fails later if param reads it as a number. A repeated key
                // keeps its last value.
                size_t eq = pair.find('=');
                if (eq == std::string_view::npos || eq == 0) {
                    ok = false;
                    break;
                }
                recipe.params[std::string(pair.substr(0, eq))] = std::string(pair.substr(eq + 1));
            }
        }
        if (!ok) {
            error("parameters must be key=value pairs separated by blanks");
            continue;
        }
        result.sounds.push_back(std::move(recipe));
    }
    return result;
}

// Expects seconds above 0, as the parser ensures. The samples are written only on success; on
// failure the error says why.
bool synthesize(const SoundRecipe& r, std::vector<int16_t>& samples, std::string& error) {
    std::vector<double> out(size_t(r.seconds * kSampleRate), 0.0);
    bool ok = true;
    Noise noise;
    if (r.kind == "music") {
        addMusic(r, out, ok, error);
    } else if (r.kind == "tone") {
        // Without "to" the end pitch is the start pitch, so the tone is steady; "from" has to be
        // read first for that.
        double from = param(r, "freq", 880, ok), to = param(r, "to", from, ok);
        double decay = param(r, "decay", 6, ok);
        std::string shape = r.params.count("wave") ? r.params.at("wave") : "sine";
        double phase = 0;
        for (size_t n = 0; n < out.size(); ++n) {
            double t = double(n) / kSampleRate, progress = t / r.seconds;
            // The phase is summed up sample by sample because the pitch moves. On the way from 880
            // to 440 Hz, the middle of the sound adds 660 / kSampleRate of a cycle.
            phase += (from + (to - from) * progress) / kSampleRate;
            out[n] = 0.5 * wave(shape, phase) * std::min(1.0, t * 400) * std::exp(-t * decay);
        }
    } else if (r.kind == "bell") {
        double f = param(r, "freq", 523, ok);
        // Each row is a multiple of the base frequency, a level and a decay rate. Higher partials
        // are weaker and fade sooner; at most they add up to 0.3 * 1.87, or about 0.56, which
        // stays below full scale.
        const double partials[][3] = {
            {1, 1.0, 1.2}, {2.76, 0.5, 2.5}, {5.4, 0.25, 4}, {8.93, 0.12, 6}};
        for (size_t n = 0; n < out.size(); ++n) {
            double t = double(n) / kSampleRate;
            for (const auto& p : partials) {
                out[n] += 0.3 * p[1] * std::sin(2 * kPi * f * p[0] * t) * std::exp(-t * p[2]);
            }
        }
    } else if (r.kind == "noise") {
        double bursts = param(r, "bursts", 1, ok), decay = param(r, "decay", 20, ok);
        // Each sample keeps this share of the one before, so higher values sound duller. At 1 no
        // new noise would get in and the sound would be silent, hence the limit of 0.99.
        double smooth = std::clamp(param(r, "smooth", 0.5, ok), 0.0, 0.99);
        double level = param(r, "level", 0.5, ok);
        size_t period = size_t(out.size() / std::max(1.0, bursts));
        double low = 0;
        for (size_t n = 0; n < out.size(); ++n) {
            // Time starts again with each burst, which replays the decay, while the noise itself
            // runs on. The period can be 0 when there are more bursts than samples, and the lower
            // limit of 1 avoids a division by zero.
            double t = double(n % std::max<size_t>(1, period)) / kSampleRate;
            low = low * smooth + noise.next() * (1 - smooth);
            out[n] = level * low * 2 * std::exp(-t * decay);
        }
    } else if (r.kind == "buzz") {
        double f = param(r, "freq", 160, ok), pulses = param(r, "pulses", 2, ok);
        size_t period = size_t(out.size() / std::max(1.0, pulses));
        for (size_t n = 0; n < out.size(); ++n) {
            // Sounds for the first 60 percent of each period: two pulses in one second give 0.3 s
            // on and 0.2 s off, twice.
            bool on = n % std::max<size_t>(1, period) < period * 0.6;
            double t = double(n) / kSampleRate;
            out[n] = on ? 0.35 * wave("square", f * t) : 0;
        }
    } else {
        error = "unknown kind " + r.kind + " (music, tone, bell, noise, buzz)";
        return false;
    }
    if (!ok) {
        // Keeps the more exact message that addMusic may have set, which depends on the caller
        // passing in an empty one.
        if (error.empty()) error = "a parameter is not a number";
        return false;
    }
    // Short fades at both ends avoid clicks; music keeps its ends so that it loops.
    size_t fade = r.kind == "music" ? 0 : std::min<size_t>(out.size() / 2, kSampleRate / 200);
    // Each fade lasts 5 ms, or half the sound if that is shorter, so the two never overlap. The
    // factor starts at 0, which makes the first and last samples silent.
    for (size_t n = 0; n < fade; ++n) {
        double g = double(n) / fade;
        out[n] *= g;
        out[out.size() - 1 - n] *= g;
    }
    samples.resize(out.size());
    for (size_t n = 0; n < out.size(); ++n) {
        // Clamped before the conversion, since a louder value would not fit 16 bits. Full scale is
        // 32000, a little below the largest sample of 32767.
        samples[n] = int16_t(std::lround(std::clamp(out[n], -1.0, 1.0) * 32000));
    }
    return true;
}

// Numbers are written byte by byte, lowest first, so the result does not depend on the machine's
// own byte order.
std::string wavFile(const std::vector<int16_t>& samples) {
    std::string out;
    auto u32 = [&](uint32_t v) {
        for (int i = 0; i < 4; ++i) out += char((v >> (8 * i)) & 0xff);
    };
    auto u16 = [&](uint16_t v) {
        out += char(v & 0xff);
        out += char(v >> 8);
    };
    uint32_t dataBytes = uint32_t(samples.size() * 2);
    out += "RIFF";
    // Counts what follows this field apart from the samples: 4 bytes for WAVE, 24 for the format
    // chunk and 8 for the head of the data chunk.
    u32(36 + dataBytes);
    out += "WAVEfmt ";
    u32(16);
    u16(1);  // PCM
    u16(1);  // mono
    u32(kSampleRate);
    // Bytes per second: one channel at two bytes a sample. The next two fields give the same size
    // as 2 bytes and 16 bits, so all three change together with the sample format.
    u32(kSampleRate * 2);
    u16(2);
    u16(16);
    out += "data";
    u32(dataBytes);
    for (int16_t s : samples) u16(uint16_t(s));
    return out;
}

}  // namespace sounds
