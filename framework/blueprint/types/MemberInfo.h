#pragma once

#include "framework/blueprint/types/Type.h"

#include <any>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace Kelvane::Scripts::BlueprintFlow::BlueprintReader {
class IBlueprintCollection;
}

namespace Kelvane::Scripts::BlueprintFlow::TypeConversion {

// One member of a record or table class: its name, declared type and access to it on an object.
// Objects are passed as untyped pointers to an instance of exactly the class that described the
// member.
class MemberInfo {
public:
    using Getter = std::function<std::any(const void*)>;
    using Setter = std::function<void(void*, std::any&&)>;
    using CollectionFactory = std::function<std::shared_ptr<BlueprintReader::IBlueprintCollection>(void*)>;
    using CollectionGetter = std::function<std::shared_ptr<BlueprintReader::IBlueprintCollection>(const void*)>;

    MemberInfo(std::string name, const Type& type, Getter getter, Setter setter, bool isStatic,
               CollectionFactory createCollection = {}, CollectionGetter getCollection = {})
        : name(std::move(name)), type(&type), getter(std::move(getter)), setter(std::move(setter)), isStatic(isStatic),
          createCollection(std::move(createCollection)), getCollection(std::move(getCollection))
    {
    }

    const std::string& MemberName() const { return name; }
    const Type& MemberType() const { return *type; }
    bool IsStatic() const { return isStatic; }

    // The member's value, as a std::any holding exactly the member's type.
    std::any GetValue(const void* obj) const { return getter(obj); }
    // Writes the member; no value writes the type's empty state. A value of another type is a
    // std::bad_any_cast.
    void SetValue(void* obj, std::any value) const { setter(obj, std::move(value)); }

    // True for a member holding a nested row collection (a shared pointer to a class derived from
    // IBlueprintCollection).
    bool IsBlueprintCollection() const { return static_cast<bool>(createCollection); }
    // Makes a new collection of the member's declared class, sets it on the object and returns it.
    std::shared_ptr<BlueprintReader::IBlueprintCollection> CreateCollection(void* obj) const
    {
        return createCollection(obj);
    }
    std::shared_ptr<BlueprintReader::IBlueprintCollection> GetCollection(const void* obj) const
    {
        return getCollection(obj);
    }

private:
    std::string name;
    const Type* type;
    Getter getter;
    Setter setter;
    bool isStatic;
    CollectionFactory createCollection;
    CollectionGetter getCollection;
};

template <class R> class RecordMembers;

// A record type lists its members in a static function `Describe(RecordMembers<R>&)`, public fields
// first and then properties, each group in declaration order (see RecordMembers).
template <class R>
concept DescribedRecord = requires(RecordMembers<R>& members)
{
    R::Describe(members);
};

// The members of R, built once from R::Describe (defined in RecordMembers.h).
template <class R> const std::vector<MemberInfo>& MembersOf();

} // namespace Kelvane::Scripts::BlueprintFlow::TypeConversion
