/*
 * Turns template JSON into sprites, sorting layers, random ranges, bursts and gradients, one
 * FieldCodec specialization per type. Each Read checks the value's shape, fills `out` and reports
 * a bad value through the FieldReader. The code relies on Expected and Fail not returning: the
 * lines after them dereference iterators that the check has just found to be at the end. Several
 * readers write `out` before their last check, so after a failure it may hold the refused value.
 */
#pragma once

// How template JSON spells the render module's field types.

#include "engine/core/Exceptions.h"
#include "engine/render/ColorGradient.h"
#include "engine/render/ParticleEmitter.h"
#include "engine/render/Renderer.h"
#include "engine/render/SortingLayer.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteResolver.h"
#include "engine/scene/ComponentRegistry.h"

#include <nlohmann/json.hpp>

#include <memory>
#include <string>

namespace Engine {

// A sprite: a reference string ("atlasKey/spriteName", resolved through SpriteResolver),
// {"atlas": "atlasKey", "name": "spriteName"}, or null for none.
template <> struct FieldCodec<std::shared_ptr<Sprite>> {
    static void Read(const nlohmann::json& j, std::shared_ptr<Sprite>& out, FieldReader& r)
    {
        if (j.is_null()) {
            out = nullptr;
            return;
        }
        // Both spellings end as one reference string: {"atlas": "ui", "name": "star"} becomes
        // "ui/star". A plain string goes to the resolver as written. The contains() tests must
        // come before j["atlas"] and j["name"], because indexing a const json object with a
        // missing key is undefined.
        std::string reference;
        if (j.is_string()) {
            reference = j.get<std::string>();
        } else if (j.is_object() && j.contains("atlas") && j.contains("name") && j["atlas"].is_string() &&
                   j["name"].is_string()) {
            reference = j["atlas"].get<std::string>() + "/" + j["name"].get<std::string>();
        } else {
            r.Expected("a sprite reference (\"atlas/name\" or {\"atlas\": ..., \"name\": ...})", j);
        }
        // The resolver's exception is passed on as a reader failure with the same message. `out`
        // is assigned only when Resolve returns, so a failed lookup leaves the earlier sprite in
        // place.
        try {
            out = SpriteResolver::Resolve(reference);
        } catch (const Exception& e) {
            r.Fail(e.what());
        }
    }
    static constexpr bool HasReferences = false;
};

// The name of a layer of SortingLayer's list.
template <> struct FieldCodec<SortingLayerField> {
    static void Read(const nlohmann::json& j, SortingLayerField& out, FieldReader& r)
    {
        FieldCodec<std::string>::Read(j, out.name, r);
        if (!SortingLayer::Exists(out.name)) {
            std::string known;
            for (const auto& n : SortingLayer::Layers()) {
                known += (known.empty() ? "" : ", ") + n;
            }
            r.Fail("unknown sorting layer \"" + out.name + "\" (the layers are: " + known + ")");
        }
    }
    static constexpr bool HasReferences = false;
};

// A number, or [min, max] for a value picked per particle.
template <> struct FieldCodec<RandomRange> {
    static void Read(const nlohmann::json& j, RandomRange& out, FieldReader& r)
    {
        if (j.is_number()) {
            out = RandomRange(j.get<float>());
            return;
        }
        if (j.is_array() && j.size() == 2 && j[0].is_number() && j[1].is_number()) {
            out = RandomRange(j[0].get<float>(), j[1].get<float>());
            // Equal ends pass, so [2, 2] is accepted while [3, 1] fails.
            if (out.max < out.min) {
                r.Fail("the range's minimum is above its maximum");
            }
            return;
        }
        r.Expected("a number or [min, max]", j);
    }
    static constexpr bool HasReferences = false;
};

// {"time": seconds into the cycle, "count": particles}.
template <> struct FieldCodec<ParticleBurst> {
    static void Read(const nlohmann::json& j, ParticleBurst& out, FieldReader& r)
    {
        if (!j.is_object()) {
            r.Expected("a burst {\"time\": ..., \"count\": ...}", j);
        }
        // Starts from the defaults, so a burst without "time" gets ParticleBurst's own time and
        // not one left in `out` by an earlier read.
        out = {};
        if (auto it = j.find("time"); it != j.end()) {
            auto scope = r.Member("time");
            FieldCodec<float>::Read(*it, out.time, r);
        }
        auto it = j.find("count");
        if (it == j.end()) {
            r.Fail("a burst needs a \"count\"");
        }
        // Held in a named local so that it lives through both the read and the range check below.
        // A count of 0 is accepted.
        auto scope = r.Member("count");
        FieldCodec<int>::Read(*it, out.count, r);
        if (out.count < 0) {
            r.Fail("a burst's count can't be negative");
        }
    }
    static constexpr bool HasReferences = false;
};

// Colours spread evenly over [0, 1] ([c0, c1, ...]), or keys [{"time": t, "color": c}, ...].
template <> struct FieldCodec<ColorGradient> {
    static void Read(const nlohmann::json& j, ColorGradient& out, FieldReader& r)
    {
        if (!j.is_array() || j.empty()) {
            r.Expected("a list of colours or of {\"time\", \"color\"} keys", j);
        }
        out.keys.clear();
        for (size_t i = 0; i < j.size(); ++i) {
            auto scope = r.Index(i);
            ColorGradient::Key key;
            // The form is chosen per element, so one list may mix keys and plain colours. Any
            // object is taken as a key.
            if (j[i].is_object()) {
                auto t = j[i].find("time");
                auto c = j[i].find("color");
                if (t == j[i].end() || c == j[i].end()) {
                    r.Fail("a key needs \"time\" and \"color\"");
                }
                FieldCodec<float>::Read(*t, key.time, r);
                FieldCodec<Color>::Read(*c, key.color, r);
            } else {
                FieldCodec<Color>::Read(j[i], key.color, r);
                // A plain colour's time comes from its index in the whole list: three colours get
                // 0/2, 1/2 and 2/2, that is 0, 0.5 and 1. A single colour is given 0 directly,
                // since the division would be 0/0.
                key.time = j.size() == 1 ? 0.0f : static_cast<float>(i) / static_cast<float>(j.size() - 1);
            }
            // Equal times pass, which allows two keys at the same point. In a mixed list the
            // computed times are checked too: a key at 0.9 followed by two plain colours fails, as
            // the second element gets 0.5.
            if (!out.keys.empty() && key.time < out.keys.back().time) {
                r.Fail("gradient keys must be in time order");
            }
            out.keys.push_back(key);
        }
    }
    static constexpr bool HasReferences = false;
};

} // namespace Engine
