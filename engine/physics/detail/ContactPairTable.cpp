#include "engine/physics/detail/ContactPairTable.h"

#include <utility>

namespace Engine::Detail {

namespace {
constexpr std::size_t InitialSlots = 64;

uint64_t Mix(uint64_t x)
{
    // The finaliser of splitmix64: every bit of the ids reaches the low bits the table uses.
    x ^= x >> 30;
    x *= 0xbf58476d1ce4e5b9ull;
    x ^= x >> 27;
    x *= 0x94d049bb133111ebull;
    return x ^ (x >> 31);
}
} // namespace

std::size_t ContactPairTable::Home(const ContactPairKey& key) const
{
    return static_cast<std::size_t>(Mix(key.a * 0x9e3779b97f4a7c15ull + key.b)) & (slots.size() - 1);
}

std::size_t ContactPairTable::Probe(const ContactPairKey& key) const
{
    std::size_t mask = slots.size() - 1;
    std::size_t i = Home(key);
    while (slots[i].used && !(slots[i].key == key)) {
        i = (i + 1) & mask;
    }
    return i;
}

ContactPairState& ContactPairTable::FindOrAdd(const ContactPairKey& key, bool& added)
{
    // At most half full, so probes stay short and an empty slot always ends them.
    if (slots.empty() || (count + 1) * 2 > slots.size()) {
        Grow();
    }
    std::size_t i = Probe(key);
    added = !slots[i].used;
    if (added) {
        slots[i].used = true;
        slots[i].key = key;
        slots[i].state = ContactPairState();
        ++count;
    }
    return slots[i].state;
}

ContactPairState* ContactPairTable::Find(const ContactPairKey& key)
{
    if (count == 0) {
        return nullptr;
    }
    std::size_t i = Probe(key);
    return slots[i].used ? &slots[i].state : nullptr;
}

bool ContactPairTable::Contains(const ContactPairKey& key) const
{
    return count != 0 && slots[Probe(key)].used;
}

void ContactPairTable::Erase(const ContactPairKey& key)
{
    if (count == 0) {
        return;
    }
    std::size_t mask = slots.size() - 1;
    std::size_t hole = Probe(key);
    if (!slots[hole].used) {
        return;
    }
    // Shift back every later entry of the run that may not stay behind the hole.
    for (std::size_t j = (hole + 1) & mask; slots[j].used; j = (j + 1) & mask) {
        std::size_t home = Home(slots[j].key);
        bool homeInGap = hole <= j ? (home > hole && home <= j) : (home > hole || home <= j);
        if (!homeInGap) {
            slots[hole] = std::move(slots[j]);
            hole = j;
        }
    }
    slots[hole].used = false;
    --count;
}

void ContactPairTable::Grow()
{
    std::vector<Slot> old(slots.empty() ? InitialSlots : slots.size() * 2);
    old.swap(slots);
    count = 0;
    for (Slot& slot : old) {
        if (slot.used) {
            bool added = false;
            FindOrAdd(slot.key, added) = slot.state;
        }
    }
}

} // namespace Engine::Detail
