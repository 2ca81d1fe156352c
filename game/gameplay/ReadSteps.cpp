// ReadSteps: the seen steps of a scene as hexadecimal bit fields in the store, a block of steps
// an entry.
#include "game/gameplay/ReadSteps.h"

#include "engine/services/persistent_store.h"

namespace read_steps {
namespace {

int digitValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return 0;  // anything else reads as nothing seen
}

bool bitSet(const std::string& bits, size_t digit, int bit) {
    return digit < bits.size() && (digitValue(bits[digit]) >> bit & 1) != 0;
}

// Where a step's mark lives: the entry of its block, and the digit and bit inside it.
struct Place {
    std::string key;
    size_t digit;
    int bit;
};

Place placeOf(const std::string& scene, int step) {
    const int index = step - 1;
    const int block = index / kStepsPerBlock;
    std::string key = kKeyPrefix + scene;
    if (block > 0) key += "#" + std::to_string(block);
    return {std::move(key), static_cast<size_t>(index % kStepsPerBlock / 4), index % 4};
}

// Steps past the first block, marked in the first entry by versions that kept one field a scene.
bool readInFirstEntry(const std::string& scene, int step) {
    const std::string bits = engine::PersistentStore::instance().getString(kKeyPrefix + scene);
    return bitSet(bits, static_cast<size_t>(step - 1) / 4, (step - 1) % 4);
}

}  // namespace

bool isRead(const std::string& scene, int step) {
    if (step < 1) return false;
    const Place place = placeOf(scene, step);
    const std::string bits = engine::PersistentStore::instance().getString(place.key);
    if (bitSet(bits, place.digit, place.bit)) return true;
    return step > kStepsPerBlock && readInFirstEntry(scene, step);
}

bool markRead(const std::string& scene, int step) {
    if (step < 1) return true;
    engine::PersistentStore& store = engine::PersistentStore::instance();
    const Place place = placeOf(scene, step);
    std::string bits = store.getString(place.key);
    if (bitSet(bits, place.digit, place.bit)) return true;
    if (step > kStepsPerBlock && readInFirstEntry(scene, step)) return true;
    if (bits.size() <= place.digit) bits.resize(place.digit + 1, '0');
    bits[place.digit] = "0123456789abcdef"[digitValue(bits[place.digit]) | 1 << place.bit];
    store.setString(place.key, bits);
    return false;
}

}  // namespace read_steps
