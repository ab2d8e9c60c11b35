#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "framework/screenflow/timeline/ComponentMethods.h"

#include <string>
#include <typeinfo>
#include <vector>

namespace Kelvane::CustomTimeline {

// A timeline event's resolved call: the component it calls, the method (may be none) and the
// handler key it was resolved for. Calls go through the method registry (ComponentMethods); a call
// that throws is caught and logged as "Exception while executing timeline event <method> <what>".
// A call on a component that has been destroyed, or without a method, does nothing.
class EventInvocationInfo {
public:
    // The parameter types an event's text argument converts to: text, float, int, bool.
    static const std::vector<const std::type_info*>& SupportedTypes();

    EventInvocationInfo(std::string key, Engine::Component* targetBehaviour, const ComponentMethod* methodInfo);

    Engine::Handle<Engine::Component> TargetBehaviour;
    const ComponentMethod* MethodInfo;
    std::string Key;

    // Without `isSingleArg` the method is called without arguments; with it, `value` is converted
    // to the first parameter's kind (an enumeration through an integer; text as it is). A parameter
    // of another kind is logged as "Could not parse argument value <value> for method <name>.
    // Ignoring" and nothing is called.
    void Invoke(bool isSingleArg, const std::string& value);
    void Invoke(const ComponentMethod::Argument& value);
    void InvokeNoArgs();
    // Calls with `value` as the first parameter's enumeration.
    void InvokEnum(int value);

    // A text as T (std::string, float, int or bool); one that does not parse gives 0, 0.0 or false.
    // Surrounding blanks are allowed; bools read "true"/"false" in any case.
    template <class T> static T ConvertToType(const std::string& input);
    // True for text; for float, int and bool whether `input` parses; false for any other type.
    static bool IsValidAsType(const std::string& input, const std::type_info& type);

private:
    void Call(const ComponentMethod::Argument& argument);
};

template <> std::string EventInvocationInfo::ConvertToType<std::string>(const std::string& input);
template <> float EventInvocationInfo::ConvertToType<float>(const std::string& input);
template <> int EventInvocationInfo::ConvertToType<int>(const std::string& input);
template <> bool EventInvocationInfo::ConvertToType<bool>(const std::string& input);

} // namespace Kelvane::CustomTimeline
