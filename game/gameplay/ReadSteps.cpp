// ReadSteps: the seen steps of a scene as a hexadecimal bit field in the store.
#include "game/gameplay/ReadSteps.h"

#include "engine/services/persistent_store.h"

namespace read_steps {
namespace {

constexpr int kMaxStep = 1 << 20;  // far beyond any script; keeps a damaged call from growing it

int digitValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return 0;  // anything else reads as nothing seen
}

std::string keyFor(const std::string& scene) {
    return kKeyPrefix + scene;
}

}  // namespace

bool isRead(const std::string& scene, int step) {
    if (step < 1 || step > kMaxStep) return false;
    const std::string bits = engine::PersistentStore::instance().getString(keyFor(scene));
    const size_t digit = static_cast<size_t>(step - 1) / 4;
    if (digit >= bits.size()) return false;
    return (digitValue(bits[digit]) >> ((step - 1) % 4) & 1) != 0;
}

void markRead(const std::string& scene, int step) {
    if (step < 1 || step > kMaxStep || isRead(scene, step)) return;
    engine::PersistentStore& store = engine::PersistentStore::instance();
    std::string bits = store.getString(keyFor(scene));
    const size_t digit = static_cast<size_t>(step - 1) / 4;
    if (bits.size() <= digit) bits.resize(digit + 1, '0');
    const int value = digitValue(bits[digit]) | 1 << ((step - 1) % 4);
    bits[digit] = "0123456789abcdef"[value];
    store.setString(keyFor(scene), bits);
}

}  // namespace read_steps
