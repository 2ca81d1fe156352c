// RandomSource: floats from the twister's 32-bit outputs, and the shared source.
#include "engine/widgets/random_source.h"

namespace engine {

RandomSource& RandomSource::shared() {
    static RandomSource source;
    return source;
}

float RandomSource::unit() {
    return static_cast<float>(engine_() >> 8) * (1.0f / 16777216.0f);  // 24 bits: exact floats
}

float RandomSource::symmetric() {
    return unit() * 2 - 1;
}

}  // namespace engine
