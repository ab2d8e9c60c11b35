#pragma once

#include "framework/blueprint/reader/BlueprintClass.h"
#include "framework/blueprint/reader/IBlueprintCollection.h"
#include "framework/blueprint/types/MemberInfo.h"
#include "framework/blueprint/types/Type.h"
#include "framework/blueprint/types/TypeTraits.h"

#include <any>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

namespace Kelvane::Scripts::BlueprintFlow::TypeConversion {

namespace RecordDetail {
template <class V> void Assign(V& target, std::any&& value)
{
    if (!value.has_value()) {
        target = V{};
    } else {
        target = std::any_cast<V>(std::move(value));
    }
}

// A shared pointer to a class derived from IBlueprintCollection: a nested row collection.
template <class V> constexpr bool IsCollectionMember()
{
    if constexpr (Traits::SmartPointer<V>::value) {
        return std::is_base_of_v<BlueprintReader::IBlueprintCollection, typename Traits::SmartPointer<V>::Element>;
    } else {
        return false;
    }
}
} // namespace RecordDetail

// Builds the member list of a record or table class R inside its static Describe:
//
//     struct DailyRewardData {
//         int ID = 0;
//         std::string RewardType;
//         static void Describe(RecordMembers<DailyRewardData>& m)
//         {
//             m.Field("ID", &DailyRewardData::ID).Field("RewardType", &DailyRewardData::RewardType);
//         }
//     };
//
// Fields (instance or static) come first in the list and properties (getter and setter pairs) after
// them, each group in the order given. A field of type std::shared_ptr<C> with C derived from
// IBlueprintCollection is a nested row collection. Member types must be copyable.
template <class R> class RecordMembers {
public:
    template <class V> RecordMembers& Field(std::string name, V R::*member)
    {
        static_assert(std::is_copy_constructible_v<V>, "record members must be copyable");
        MemberInfo::CollectionFactory create;
        MemberInfo::CollectionGetter get;
        if constexpr (RecordDetail::IsCollectionMember<V>()) {
            using C = typename Traits::SmartPointer<V>::Element;
            BlueprintReader::BlueprintClass::Of<C>();
            create = [member](void* obj) {
                auto collection = std::make_shared<C>();
                static_cast<R*>(obj)->*member = collection;
                return std::shared_ptr<BlueprintReader::IBlueprintCollection>(collection);
            };
            get = [member](const void* obj) {
                return std::shared_ptr<BlueprintReader::IBlueprintCollection>(static_cast<const R*>(obj)->*member);
            };
        }
        fields.emplace_back(
            std::move(name), TypeOf<V>(),
            [member](const void* obj) { return std::any(static_cast<const R*>(obj)->*member); },
            [member](void* obj, std::any&& value) {
                RecordDetail::Assign(static_cast<R*>(obj)->*member, std::move(value));
            },
            false, std::move(create), std::move(get));
        return *this;
    }

    // A static field: every object of R shares it.
    template <class V> RecordMembers& Field(std::string name, V* staticMember)
    {
        static_assert(std::is_copy_constructible_v<V>, "record members must be copyable");
        fields.emplace_back(
            std::move(name), TypeOf<V>(), [staticMember](const void*) { return std::any(*staticMember); },
            [staticMember](void*, std::any&& value) { RecordDetail::Assign(*staticMember, std::move(value)); }, true);
        return *this;
    }

    // A property: `getter(const R&)` returns the value, `setter(R&, V)` stores it.
    template <class G, class S> RecordMembers& Property(std::string name, G getter, S setter)
    {
        using V = std::remove_cvref_t<std::invoke_result_t<G, const R&>>;
        static_assert(std::is_copy_constructible_v<V>, "record members must be copyable");
        properties.emplace_back(
            std::move(name), TypeOf<V>(),
            [getter](const void* obj) { return std::any(V(getter(*static_cast<const R*>(obj)))); },
            [setter](void* obj, std::any&& value) {
                V v{};
                RecordDetail::Assign(v, std::move(value));
                setter(*static_cast<R*>(obj), std::move(v));
            },
            false);
        return *this;
    }

    std::vector<MemberInfo> Build() &&
    {
        std::vector<MemberInfo> all = std::move(fields);
        for (auto& property : properties) {
            all.push_back(std::move(property));
        }
        return all;
    }

private:
    std::vector<MemberInfo> fields;
    std::vector<MemberInfo> properties;
};

template <class R> const std::vector<MemberInfo>& MembersOf()
{
    static const std::vector<MemberInfo> members = [] {
        RecordMembers<R> builder;
        R::Describe(builder);
        return std::move(builder).Build();
    }();
    return members;
}

} // namespace Kelvane::Scripts::BlueprintFlow::TypeConversion

#include "framework/blueprint/types/TypeOf.h"
