/*
 * Reads two field types from template JSON: a timeline, either built in place or looked up by key,
 * and a binding that pairs a track name with a scene object. The timeline codec returns early for
 * null and for an object, so only a string reaches TimelineResolver. The binding codec delegates
 * both members to the string and handle codecs.
 */
#pragma once

// How template JSON spells the timeline module's field types.

#include "engine/core/Exceptions.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/timeline/PlayableDirector.h"
#include "engine/timeline/TimelineAsset.h"
#include "engine/timeline/TimelineResolver.h"

#include <nlohmann/json.hpp>

#include <memory>
#include <string>

namespace Engine {

// A timeline: a key resolved through TimelineResolver, an inline timeline object, or null.
template <> struct FieldCodec<std::shared_ptr<TimelineAsset>> {
    static void Read(const nlohmann::json& j, std::shared_ptr<TimelineAsset>& out, FieldReader& r)
    {
        if (j.is_null()) {
            out = nullptr;
            return;
        }
        if (j.is_object()) {
            out = TimelineAsset::FromJson(j, r.SourceName(), r.Path());
            return;
        }
        if (!j.is_string()) {
            r.Expected("a timeline key or an inline timeline {\"tracks\": [...]}", j);
        }
        try {
            out = TimelineResolver::Resolve(j.get<std::string>());
        } catch (const FormatException&) {
            // This handler stands before the general one; otherwise an error inside the timeline's
            // own file would be reported at the template's field.
            throw; // the timeline's own file and place
        } catch (const Exception& e) {
            // A missing resolver or an unknown key carries no file position, so it is reported at
            // this field.
            r.Fail(e.what());
        }
    }
    static constexpr bool HasReferences = false;
};

// {"track": "Fade", "target": {"ref": "Panel"}}.
template <> struct FieldCodec<TimelineBinding> {
    static void Read(const nlohmann::json& j, TimelineBinding& out, FieldReader& r)
    {
        // The size test rejects extra keys, so a misspelt third member is an error.
        if (!j.is_object() || !j.contains("track") || !j.contains("target") || j.size() != 2) {
            r.Expected("a binding {\"track\": \"name\", \"target\": {\"ref\": \"path\"}}", j);
        }
        {
            // The inner block ends this scope before "target" opens its own, so the two member
            // paths don't nest.
            auto scope = r.Member("track");
            FieldCodec<std::string>::Read(j["track"], out.track, r);
        }
        auto scope = r.Member("target");
        FieldCodec<Handle<GameObject>>::Read(j["target"], out.target, r);
    }
    static constexpr bool HasReferences = true;
    static void Visit(TimelineBinding& value, ReferenceVisitor& visitor)
    {
        FieldCodec<Handle<GameObject>>::Visit(value.target, visitor);
    }
};

} // namespace Engine
