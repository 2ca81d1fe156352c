// Sound synthesis for content packs: a recipe line names a file and a kind of sound (a looping
// tune, a tone, a bell, a noise burst, a buzz) with its parameters, and comes out as 16-bit mono
// PCM samples, written as a RIFF/WAVE file.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace sounds {

constexpr int kSampleRate = 22050;

struct SoundRecipe {
    std::string file;
    std::string kind;  // music, tone, bell, noise, buzz
    double seconds = 0;
    std::map<std::string, std::string> params;
    int line = 0;
};

struct SoundRecipeResult {
    std::vector<SoundRecipe> sounds;
    std::vector<std::string> errors;  // "line N: message"
};

SoundRecipeResult parseSoundRecipe(std::string_view text);

// The samples of one sound; an unknown kind or a bad parameter gives an error instead.
bool synthesize(const SoundRecipe& recipe, std::vector<int16_t>& samples, std::string& error);

// A complete WAVE file (PCM, mono, 16-bit, kSampleRate) holding the samples.
std::string wavFile(const std::vector<int16_t>& samples);

// Frequency of a note name such as A4, C#5 or Bb3 (A4 = 440 Hz); 0 when it is not one.
double noteFrequency(std::string_view note);

}  // namespace sounds
