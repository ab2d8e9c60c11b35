#pragma once

// Engine-internal: the touching collider pairs of the physics world.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace Engine {

class Collider2D;

namespace Detail {

// A collider pair, the two colliders' packed ids in ascending order.
struct ContactPairKey {
    uint64_t a = 0;
    uint64_t b = 0;
    bool operator==(const ContactPairKey&) const = default;
};

struct ContactPairState {
    Collider2D* a = nullptr;
    Collider2D* b = nullptr;
    int fixturePairs = 0; // touching fixture pairs of this collider pair
    bool trigger = false;
    uint64_t beganInStep = 0;
};

// An open-addressing hash table (linear probing, deletion by backward shift) from collider pair
// to its state. It only allocates when it grows past its largest size so far, so the pairs that
// begin and end in a running level cost no heap traffic. A reference to a state is valid until
// the next insertion or erasure.
class ContactPairTable {
public:
    // The state of `key`, made empty when the pair is new (`added` says which).
    ContactPairState& FindOrAdd(const ContactPairKey& key, bool& added);
    ContactPairState* Find(const ContactPairKey& key);
    bool Contains(const ContactPairKey& key) const;
    void Erase(const ContactPairKey& key);
    std::size_t Size() const { return count; }

    template <class F> void ForEach(F&& visit) const
    {
        for (const Slot& slot : slots) {
            if (slot.used) {
                visit(slot.key, slot.state);
            }
        }
    }
    // Removes every pair for which `remove` (key, state) is true.
    template <class F> void EraseIf(F&& remove)
    {
        std::vector<ContactPairKey> doomed;
        ForEach([&](const ContactPairKey& key, const ContactPairState& state) {
            if (remove(key, state)) {
                doomed.push_back(key);
            }
        });
        for (const ContactPairKey& key : doomed) {
            Erase(key);
        }
    }

private:
    struct Slot {
        ContactPairKey key;
        ContactPairState state;
        bool used = false;
    };
    std::size_t Home(const ContactPairKey& key) const;
    // The slot holding `key`, or the empty slot where it would go.
    std::size_t Probe(const ContactPairKey& key) const;
    void Grow();

    std::vector<Slot> slots;
    std::size_t count = 0;
};

} // namespace Detail
} // namespace Engine
