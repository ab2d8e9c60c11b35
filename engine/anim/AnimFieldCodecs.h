#pragma once

// How template JSON spells the anim module's field types.

#include "engine/anim/SkeletonData.h"
#include "engine/anim/SkeletonDataResolver.h"
#include "engine/core/Exceptions.h"
#include "engine/scene/ComponentRegistry.h"

#include <nlohmann/json.hpp>

#include <memory>
#include <string>

namespace Engine {

// Skeleton data: its id, resolved through SkeletonDataResolver, or null.
template <> struct FieldCodec<std::shared_ptr<SkeletonData>> {
    static void Read(const nlohmann::json& j, std::shared_ptr<SkeletonData>& out, FieldReader& r)
    {
        if (j.is_null()) {
            out = nullptr;
            return;
        }
        if (!j.is_string()) {
            r.Expected("a skeleton data id", j);
        }
        try {
            out = SkeletonDataResolver::Resolve(j.get<std::string>());
        } catch (const FormatException&) {
            throw; // the skeleton file's own file and place
        } catch (const Exception& e) {
            r.Fail(e.what());
        }
    }
    static constexpr bool HasReferences = false;
};

} // namespace Engine
