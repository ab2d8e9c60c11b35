#pragma once

#include "engine/core/Exceptions.h"
#include "engine/di/DiContainer.h"
#include "framework/core/utils/ClassInfo.h"

#include <deque>
#include <functional>
#include <memory>
#include <type_traits>
#include <typeindex>
#include <vector>

namespace Kelvane::Scripts::Utilities::Extension {

// The family of TBase: every concrete class derived from (or implementing) TBase that the program
// registered. C++ cannot enumerate the classes of a program, so each family keeps this explicit list
// beside its base class, and each concrete class is registered once at start-up:
//
//     TypeFamily<IGenericBlueprintReader>::Register<ClassicLevelDataBlueprint>();
//
// A member knows how to create an instance through a container and how to bind itself, which is what
// the registration helpers (InjectionUtils) need. Registering a class again is harmless. The order of
// the list is the order of registration; nothing relies on it. Registration belongs to start-up (main
// thread); reading the list afterwards is safe anywhere.
template <class TBase> class TypeFamily {
public:
    class Member {
    public:
        const ClassInfo& Class() const { return *info; }
        std::type_index Type() const { return std::type_index(*info->Type()); }
        // A new instance built by `container` (constructor and injected Init).
        std::shared_ptr<TBase> Instantiate(Engine::DiContainer& container) const { return instantiate(container); }
        // Binds the class as itself, one object per binding, made when the container starts.
        void BindAsSelfCachedEager(Engine::DiContainer& container) const { bindSelf(container); }
        // The object `container` binds for the class itself, or null when it binds none.
        std::shared_ptr<TBase> Resolve(Engine::DiContainer& container) const { return resolve(container); }
        // Binds Engine::PlaceholderFactory<Class> backed by a pool of reusable instances.
        void BindPooledFactory(Engine::DiContainer& container) const { bindPooledFactory(container); }

    private:
        friend class TypeFamily;
        const ClassInfo* info = nullptr;
        std::function<std::shared_ptr<TBase>(Engine::DiContainer&)> instantiate;
        std::function<void(Engine::DiContainer&)> bindSelf;
        std::function<void(Engine::DiContainer&)> bindPooledFactory;
        std::function<std::shared_ptr<TBase>(Engine::DiContainer&)> resolve;
    };

    TypeFamily() = delete;

    // Adds C to the family (once); returns its member entry.
    template <class C> static const Member& Register()
    {
        static_assert(std::is_base_of_v<TBase, C>, "a family member derives from the family's base");
        static_assert(std::is_class_v<C> && !std::is_abstract_v<C>, "a family member is a concrete class");
        static const Member& member = Add(MakeMember<C>());
        return member;
    }

    // Every member, in registration order.
    static std::vector<const Member*> Members()
    {
        std::vector<const Member*> result;
        for (const Member& member : Storage()) {
            result.push_back(&member);
        }
        return result;
    }

    static const Member* Find(std::type_index type)
    {
        for (const Member& member : Storage()) {
            if (member.Type() == type) {
                return &member;
            }
        }
        return nullptr;
    }

private:
    static std::deque<Member>& Storage()
    {
        static std::deque<Member> members;
        return members;
    }

    static const Member& Add(Member member)
    {
        Storage().push_back(std::move(member));
        return Storage().back();
    }

    template <class C> static Member MakeMember()
    {
        Member member;
        member.info = &ClassInfo::Of<C>();
        member.resolve = [](Engine::DiContainer& c) -> std::shared_ptr<TBase> { return c.TryResolve<C>(); };
        if constexpr (Engine::Detail::Buildable<C>) {
            member.instantiate = [](Engine::DiContainer& c) -> std::shared_ptr<TBase> { return c.Instantiate<C>(); };
            member.bindSelf = [](Engine::DiContainer& c) { c.Bind<C>().AsCached().NonLazy(); };
            member.bindPooledFactory = [](Engine::DiContainer& c) {
                c.BindFactory<C, Engine::PlaceholderFactory<C>>().FromPoolableMemoryPool();
            };
        } else {
            auto refuse = [](Engine::DiContainer&) -> std::shared_ptr<TBase> {
                throw Engine::InvalidOperationException(Engine::TypeName<C>() +
                                                        " has no Inject list and no default constructor, so no "
                                                        "container can build it");
            };
            member.instantiate = refuse;
            member.bindSelf = refuse;
            member.bindPooledFactory = refuse;
        }
        return member;
    }
};

} // namespace Kelvane::Scripts::Utilities::Extension
