// ReadSteps: the seen steps of a scene, and those first read in the play under way, as
// hexadecimal bit fields in the store, a block of steps an entry.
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

std::string blockKey(const char* prefix, const std::string& scene, int block) {
    std::string key = prefix + scene;
    if (block > 0) key += "#" + std::to_string(block);
    return key;
}

Place placeOf(const char* prefix, const std::string& scene, int step) {
    const int index = step - 1;
    return {blockKey(prefix, scene, index / kStepsPerBlock),
            static_cast<size_t>(index % kStepsPerBlock / 4), index % 4};
}

// Sets the step's bit in its block; false when it was set already.
bool setMark(const Place& place) {
    engine::PersistentStore& store = engine::PersistentStore::instance();
    std::string bits = store.getString(place.key);
    if (bitSet(bits, place.digit, place.bit)) return false;
    if (bits.size() <= place.digit) bits.resize(place.digit + 1, '0');
    bits[place.digit] = "0123456789abcdef"[digitValue(bits[place.digit]) | 1 << place.bit];
    store.setString(place.key, bits);
    return true;
}

bool hasMark(const Place& place) {
    return bitSet(engine::PersistentStore::instance().getString(place.key), place.digit,
                  place.bit);
}

// Steps past the first block, marked in the first entry by versions that kept one field a scene.
bool readInFirstEntry(const std::string& scene, int step) {
    const std::string bits = engine::PersistentStore::instance().getString(kKeyPrefix + scene);
    return bitSet(bits, static_cast<size_t>(step - 1) / 4, (step - 1) % 4);
}

}  // namespace

bool isRead(const std::string& scene, int step) {
    if (step < 1) return false;
    if (hasMark(placeOf(kKeyPrefix, scene, step))) return true;
    return step > kStepsPerBlock && readInFirstEntry(scene, step);
}

bool markRead(const std::string& scene, int step) {
    if (step < 1) return true;
    const Place place = placeOf(kKeyPrefix, scene, step);
    if (hasMark(place)) return true;
    if (step > kStepsPerBlock && readInFirstEntry(scene, step)) return true;
    setMark(place);
    return false;
}

void markFirstReadInThisPlay(const std::string& scene, int step) {
    if (step >= 1) setMark(placeOf(kPlayKeyPrefix, scene, step));
}

bool FirstReadsInThisPlay::contains(int step) {
    if (step < 1) return false;
    const Place place = placeOf(kPlayKeyPrefix, scene_, step);
    const int block = (step - 1) / kStepsPerBlock;
    auto found = blocks_.find(block);
    if (found == blocks_.end()) {
        found = blocks_.emplace(block, engine::PersistentStore::instance().getString(place.key))
                    .first;
    }
    return bitSet(found->second, place.digit, place.bit);
}

void startNewPlay(const std::string& scene, int rows) {
    engine::PersistentStore& store = engine::PersistentStore::instance();
    const int blocks = rows <= 0 ? 1 : (rows - 1) / kStepsPerBlock + 1;
    for (int block = 0; block < blocks; ++block) {
        const std::string key = blockKey(kPlayKeyPrefix, scene, block);
        if (store.has(key)) store.erase(key);
    }
}

}  // namespace read_steps
