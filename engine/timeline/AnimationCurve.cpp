/*
 * Holds a piecewise linear curve and reads one from JSON. Keys are in time order once constructed,
 * and Evaluate relies on that for its binary search. The codec is stricter than the constructor:
 * it rejects keys out of order, where the constructor sorts them.
 */
#include "engine/timeline/AnimationCurve.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>

namespace Engine {

AnimationCurve::AnimationCurve(std::vector<Key> keys) : keys(std::move(keys))
{
    // Stable, so keys sharing a time keep their given order and a jump keeps its direction.
    std::stable_sort(this->keys.begin(), this->keys.end(), [](const Key& a, const Key& b) { return a.time < b.time; });
}

AnimationCurve AnimationCurve::Linear(double duration, float from, float to)
{
    return AnimationCurve({{0, from}, {duration, to}});
}

float AnimationCurve::Evaluate(double time) const
{
    if (keys.empty()) {
        return 0;
    }
    if (time <= keys.front().time) {
        return keys.front().value;
    }
    if (time >= keys.back().time) {
        return keys.back().value;
    }
    // Finds the first key later than time; the one before it starts the segment. With keys (0, 0),
    // (1, 0), (1, 5), (2, 7), time 1.5 gives 6, and time 1 gives 5, the later of the two equal
    // keys.
    auto next = std::upper_bound(keys.begin(), keys.end(), time, [](double t, const Key& k) { return t < k.time; });
    const Key& b = *next;
    const Key& a = *(next - 1);
    double span = b.time - a.time;
    if (span <= 0) {
        return b.value;
    }
    return static_cast<float>(a.value + (b.value - a.value) * ((time - a.time) / span));
}

void FieldCodec<AnimationCurve>::Read(const nlohmann::json& j, AnimationCurve& out, FieldReader& r)
{
    if (!j.is_array()) {
        r.Expected("a curve [[time, value], ...]", j);
    }
    std::vector<AnimationCurve::Key> keys;
    for (size_t i = 0; i < j.size(); ++i) {
        auto scope = r.Index(i);
        const auto& k = j[i];
        if (!k.is_array() || k.size() != 2 || !k[0].is_number() || !k[1].is_number()) {
            r.Expected("a key [time, value]", k);
        }
        AnimationCurve::Key key{k[0].get<double>(), k[1].get<float>()};
        if (!std::isfinite(key.time) || !std::isfinite(key.value)) {
            r.Fail("a key's time and value must be finite numbers");
        }
        // Equal times pass, since they describe a jump.
        if (!keys.empty() && key.time < keys.back().time) {
            r.Fail("curve keys must be in time order");
        }
        keys.push_back(key);
    }
    out = AnimationCurve(std::move(keys));
}

} // namespace Engine
