#pragma once

#include "engine/timeline/ClipAsset.h"
#include "engine/timeline/Playable.h"
#include "engine/timeline/PropertyBindings.h"
#include "engine/timeline/TimelineClip.h"
#include "engine/timeline/TimelineParams.h"
#include "engine/timeline/TrackAsset.h"
#include "engine/tween/Ease.h"
#include "engine/tween/TweenCore.h"

#include <functional>
#include <memory>
#include <optional>

namespace Engine {

// A clip of a property track: the value goes from `from` to `to` over the clip, shaped by `ease`
// (Linear unless set). Params: {"from": v, "to": v, "ease": "OutQuad"}.
template <class V> class PropertyClip : public ClipAsset {
public:
    V from{};
    V to{};
    Ease ease = Ease::Linear;

    void Read(TimelineParams& params) override
    {
        ReadValue(params, "from", from);
        ReadValue(params, "to", to);
        params.ReadEase("ease", ease);
    }
    // The value `local` seconds into a clip of `duration` seconds.
    V ValueAt(double local, double duration) const
    {
        if (duration <= 0 || local >= duration) {
            return to; // exactly, at the clip's end
        }
        double p = Easing::Evaluate(ease, static_cast<float>(local / duration));
        return Detail::TweenMath<V>::Add(from, Detail::TweenMath<V>::Scale(Detail::TweenMath<V>::Sub(to, from), p));
    }

protected:
    virtual void ReadValue(TimelineParams& params, const char* key, V& out) { params.Require(key, out); }
};

// Mixes the clips of a property track into the bound object's property. Clips under the play head
// blend by weight; where their weights add up to less than 1 (easing in or out, or no clip at all)
// the rest comes from the value the track holds there: the end value of the last clip that ended,
// the start value of the first clip before any clip, or, under an ease-in from nothing, the value
// the property had when the graph first touched it. Values are left as they are when the graph stops.
template <class V> class PropertyMixer : public PlayableBehaviour {
public:
    using Finder = std::function<std::optional<PropertyAccess<V>>(Object*)>;
    explicit PropertyMixer(Finder find) : find(std::move(find)) {}

    void ProcessFrame(Playable& playable, const FrameData&, Object* bound) override
    {
        if (bound == nullptr || playable.InputCount() == 0) {
            return;
        }
        if (!access || accessFor != bound->Id()) {
            access = find(bound);
            accessFor = bound->Id();
            if (!access) {
                return;
            }
            if (!captured) {
                base = access->get();
                captured = true;
            }
        }
        using M = Detail::TweenMath<V>;
        double time = playable.GetTime();
        V sum{};
        double total = 0;
        const PropertyClip<V>* first = nullptr;
        const TimelineClip* held = nullptr;
        for (int i = 0; i < playable.InputCount(); ++i) {
            Playable& input = playable.GetInput(i);
            const TimelineClip* clip = input.Clip();
            const auto* asset = clip->template AssetAs<PropertyClip<V>>();
            if (asset == nullptr) {
                continue;
            }
            if (first == nullptr) {
                first = asset;
            }
            if (clip->End() <= time && (held == nullptr || clip->End() >= held->End())) {
                held = clip;
            }
            float w = playable.GetInputWeight(i);
            if (w > 0) {
                sum = M::Add(sum, M::Scale(asset->ValueAt(input.GetTime(), clip->Duration()), w));
                total += w;
            }
        }
        if (first == nullptr) {
            return;
        }
        V value;
        if (total >= 1 - 1e-6) {
            value = total > 1 + 1e-6 ? M::Scale(sum, 1 / total) : sum;
        } else {
            V rest = base;
            if (held != nullptr) {
                rest = held->template AssetAs<PropertyClip<V>>()->to;
            } else if (total == 0) {
                rest = first->from;
            }
            value = total == 0 ? rest : M::Add(sum, M::Scale(rest, 1 - total));
        }
        access->set(value);
    }

private:
    Finder find;
    std::optional<PropertyAccess<V>> access;
    ObjectId accessFor;
    V base{};
    bool captured = false;
};

// A track that animates one property of the object it is bound to with PropertyClip<V> clips.
template <class V, class Clip = PropertyClip<V>> class PropertyTrack : public TrackAsset {
public:
    std::unique_ptr<ClipAsset> CreateClipAsset() override { return std::make_unique<Clip>(); }
    std::unique_ptr<PlayableBehaviour> CreateTrackMixer(PlayableGraph&, GameObject&, int) override
    {
        return std::make_unique<PropertyMixer<V>>([this](Object* bound) { return Find(bound); });
    }
    // The property of the bound object this track drives, or nullopt when it has none.
    virtual std::optional<PropertyAccess<V>> Find(Object* bound) const = 0;
};

} // namespace Engine
