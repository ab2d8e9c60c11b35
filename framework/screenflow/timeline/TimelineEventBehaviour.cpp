/*
 * Turns a clip's text key into a call on a component of the bound object and makes that call when
 * the clip starts playing. OnBehaviourPlay filters out mere time jumps and then asks Resolve,
 * which splits the key, searches the target's components and keeps the result for later plays.
 * Failures leave Resolve as exceptions, so Invoke is reached only with a resolved call.
 */
#include "framework/screenflow/timeline/TimelineEventBehaviour.h"

#include "engine/core/Exceptions.h"
#include "engine/scene/GameObject.h"
#include "framework/core/utils/ClassInfo.h"

#include <algorithm>
#include <cctype>
#include <typeindex>

namespace Kelvane::CustomTimeline {

namespace {

using Scripts::Utilities::Extension::ClassInfo;

bool IsNone(const std::string& key)
{
    // The sizes are compared first because std::equal walks only the key's length. The literal is
    // lower case, so only the key's characters are lowered.
    static constexpr std::string_view none = "none";
    return key.size() == none.size() && std::equal(key.begin(), key.end(), none.begin(), [](char a, char b) {
               return std::tolower(static_cast<unsigned char>(a)) == b;
           });
}

// A C++ class name as written in a key: "A::B::C" also matches "A.B.C".
bool SameTypeName(const std::string& fullName, const std::string& wanted)
{
    if (fullName == wanted) {
        return true;
    }
    std::string dotted;
    for (size_t i = 0; i < fullName.size(); ++i) {
        // Each "::" becomes one dot, so "Game::ScoreLabel" turns into "Game.ScoreLabel"; a single
        // colon is copied as it is.
        if (fullName[i] == ':' && i + 1 < fullName.size() && fullName[i + 1] == ':') {
            dotted.push_back('.');
            ++i;
        } else {
            dotted.push_back(fullName[i]);
        }
    }
    return dotted == wanted;
}

// A track may be bound to an object or to one of its components; both lead to the object whose
// components are searched.
Engine::GameObject* ObjectOf(Engine::Object* target)
{
    if (auto* go = dynamic_cast<Engine::GameObject*>(target)) {
        return go;
    }
    if (auto* component = dynamic_cast<Engine::Component*>(target)) {
        return &component->gameObject();
    }
    return nullptr;
}

} // namespace

void TimelineEventBehaviour::Read(Engine::TimelineParams& params)
{
    params.Read("HandlerKey", HandlerKey);
    params.Read("IsMethodWithParam", IsMethodWithParam);
    params.Read("InvokeEventsInEditMode", InvokeEventsInEditMode);
    params.Read("ArgValue", ArgValue);
}

void TimelineEventBehaviour::OnBehaviourPlay(Engine::Playable&, const Engine::FrameData& info)
{
    // Moving the director to a time (no time passing) is not playing through the clip.
    if (info.frameId != 0 && !(info.deltaTime > 0)) {
        return;
    }
    if (Resolve() != nullptr) {
        invocationInfo->Invoke(IsMethodWithParam, ArgValue);
    }
}

const EventInvocationInfo* TimelineEventBehaviour::Resolve()
{
    // Events are enabled while the game runs, which is always: this engine has no edit mode, so
    // InvokeEventsInEditMode is kept only as a setting of the clip.
    bool noKey = HandlerKey.empty() || IsNone(HandlerKey);
    // The key text alone decides whether the kept call is reused; changing HandlerKey leads to a
    // new search.
    if (invocationInfo && invocationInfo->Key == HandlerKey && !noKey) {
        return &*invocationInfo;
    }
    // Cleared before anything can throw, so a failed search leaves no call from the previous key
    // behind.
    invocationInfo.reset();
    if (noKey) {
        return nullptr;
    }
    // The last dot separates the method, so "Game.ScoreLabel.Show" splits at 15 into
    // "Game.ScoreLabel" and "Show". Keys such as "Show", ".Show" or "ScoreLabel." are rejected.
    size_t dot = HandlerKey.rfind('.');
    if (dot == std::string::npos || dot == 0 || dot + 1 == HandlerKey.size()) {
        throw Engine::InvalidOperationException("Unable to parse callback method: " + HandlerKey);
    }
    std::string typeName = HandlerKey.substr(0, dot);
    std::string methodName = HandlerKey.substr(dot + 1);
    Engine::GameObject* target = ObjectOf(TargetObject.Get());
    if (target == nullptr) {
        throw Engine::InvalidOperationException("No target set for key " + HandlerKey);
    }
    for (int i = 0; i < target->ComponentCount(); ++i) {
        Engine::Component& component = target->GetComponentAt(i);
        if (component.IsDestroyed()) {
            continue;
        }
        // typeid on the reference gives the component's actual class. A class without ClassInfo is
        // matched by its demangled name only, with no base check.
        const ClassInfo* info = ClassInfo::Find(std::type_index(typeid(component)));
        bool matches = info != nullptr
                           ? SameTypeName(info->FullName(), typeName) ||
                                 (info->BaseType() != nullptr && SameTypeName(info->BaseType()->FullName(), typeName))
                           : SameTypeName(Engine::Detail::DemangledTypeName(typeid(component)), typeName);
        if (!matches) {
            continue;
        }
        // Stays null when the class has no ClassInfo or no void method with this name and
        // parameter count. The search still ends at this component, and the call is kept with a
        // null method.
        const ComponentMethod* method = nullptr;
        if (info != nullptr) {
            for (const ComponentMethod* m : ComponentMethods::PublicMethods(*info)) {
                if (m->name == methodName && m->returnsVoid && m->parameterCount == (IsMethodWithParam ? 1 : 0)) {
                    method = m;
                    break;
                }
            }
        }
        invocationInfo.emplace(HandlerKey, &component, method);
        return &*invocationInfo;
    }
    throw Engine::InvalidOperationException("Unable to find target behaviour: key " + HandlerKey + " typename " +
                                            typeName);
}

} // namespace Kelvane::CustomTimeline
