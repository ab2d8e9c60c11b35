/*
 * Turns the text argument of a timeline event into a typed value and calls a component method with
 * it. The text form of Invoke picks the conversion by the method's parameter kind; the typed
 * Invoke, InvokeNoArgs and InvokEnum all end in Call, which checks the target and handles
 * exceptions. ConvertToType and IsValidAsType use the same parsers, so a text judged valid
 * converts without falling back to a default.
 */
#include "framework/screenflow/timeline/EventInvocationInfo.h"

#include "engine/core/Log.h"

#include <cctype>
#include <charconv>
#include <optional>
#include <string_view>

namespace Kelvane::CustomTimeline {

namespace {

// The result is a view into the same characters, so it must not outlive the text behind `s`.
std::string_view Trim(std::string_view s)
{
    // isspace is undefined for negative values, which a plain char above 127 can become; the cast
    // prevents that.
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) {
        s.remove_prefix(1);
    }
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) {
        s.remove_suffix(1);
    }
    return s;
}

// The whole trimmed text has to be the number: " 12 " gives 12, but "12px" gives nothing, and so
// does "1.5" read as an int, because parsing stops before the end.
template <class N> std::optional<N> ParseNumber(std::string_view text)
{
    text = Trim(text);
    // from_chars takes a leading minus but no plus, so "+5" is cut to "5" first.
    if (!text.empty() && text.front() == '+') {
        text.remove_prefix(1);
    }
    N value{};
    auto result = std::from_chars(text.data(), text.data() + text.size(), value);
    // A number out of range for N is reported through `ec`; unused characters show as `ptr` short
    // of the end.
    if (text.empty() || result.ec != std::errc() || result.ptr != text.data() + text.size()) {
        return std::nullopt;
    }
    return value;
}

// An unknown word gives no value instead of false, which lets IsValidAsType tell "false" from
// "maybe". "1" and "0" count as unknown.
std::optional<bool> ParseBool(std::string_view text)
{
    text = Trim(text);
    auto equals = [text](std::string_view word) {
        if (text.size() != word.size()) {
            return false;
        }
        for (size_t i = 0; i < word.size(); ++i) {
            // Only the text is lowered, so `word` has to be passed in lower case.
            if (std::tolower(static_cast<unsigned char>(text[i])) != word[i]) {
                return false;
            }
        }
        return true;
    };
    if (equals("true")) {
        return true;
    }
    if (equals("false")) {
        return false;
    }
    return std::nullopt;
}

} // namespace

const std::vector<const std::type_info*>& EventInvocationInfo::SupportedTypes()
{
    static const std::vector<const std::type_info*> types{&typeid(std::string), &typeid(float), &typeid(int),
                                                          &typeid(bool)};
    return types;
}

EventInvocationInfo::EventInvocationInfo(std::string key, Engine::Component* targetBehaviour,
                                         const ComponentMethod* methodInfo)
    : TargetBehaviour(targetBehaviour), MethodInfo(methodInfo), Key(std::move(key))
{
}

void EventInvocationInfo::Call(const ComponentMethod::Argument& argument)
{
    // The handle is resolved on each call, since the component may have been destroyed after the
    // event was set up.
    Engine::Component* target = TargetBehaviour.Get();
    if (MethodInfo == nullptr || target == nullptr) {
        return;
    }
    try {
        MethodInfo->invoke(*target, argument);
    } catch (const std::exception& e) {
        Engine::Log::Error("Exception while executing timeline event " + MethodInfo->name + " " +
                           Engine::DescribeException(e));
    }
}

void EventInvocationInfo::Invoke(bool isSingleArg, const std::string& value)
{
    if (!isSingleArg) {
        InvokeNoArgs();
        return;
    }
    // The switch below reads MethodInfo, so the check in Call would come too late.
    if (MethodInfo == nullptr) {
        return;
    }
    switch (MethodInfo->parameterKind) {
    case ParameterKind::Enum:
        // Enumerations are given by number: "2" passes 2, while a name does not parse and passes
        // 0.
        InvokEnum(ConvertToType<int>(value));
        return;
    case ParameterKind::String:
        Invoke(ComponentMethod::Argument(value));
        return;
    case ParameterKind::Int:
        Invoke(ComponentMethod::Argument(ConvertToType<int>(value)));
        return;
    case ParameterKind::Float:
        Invoke(ComponentMethod::Argument(ConvertToType<float>(value)));
        return;
    case ParameterKind::Bool:
        Invoke(ComponentMethod::Argument(ConvertToType<bool>(value)));
        return;
    // None ends here too: with `isSingleArg` set, such a method is skipped, not called without its
    // argument.
    case ParameterKind::None:
    case ParameterKind::Other:
        break;
    }
    Engine::Log::Warning("Could not parse argument value " + value + " for method " + MethodInfo->name + ". Ignoring");
}

void EventInvocationInfo::Invoke(const ComponentMethod::Argument& value)
{
    Call(value);
}

void EventInvocationInfo::InvokeNoArgs()
{
    Call(std::monostate{});
}

void EventInvocationInfo::InvokEnum(int value)
{
    Call(ComponentMethod::Argument(value));
}

template <> std::string EventInvocationInfo::ConvertToType<std::string>(const std::string& input)
{
    return input;
}

// "abc" and "0" both give 0 here; a caller that must tell them apart asks IsValidAsType first.
template <> float EventInvocationInfo::ConvertToType<float>(const std::string& input)
{
    return ParseNumber<float>(input).value_or(0.0f);
}

template <> int EventInvocationInfo::ConvertToType<int>(const std::string& input)
{
    return ParseNumber<int>(input).value_or(0);
}

template <> bool EventInvocationInfo::ConvertToType<bool>(const std::string& input)
{
    return ParseBool(input).value_or(false);
}

bool EventInvocationInfo::IsValidAsType(const std::string& input, const std::type_info& type)
{
    if (type == typeid(std::string)) {
        return true;
    }
    if (type == typeid(float)) {
        return ParseNumber<float>(input).has_value();
    }
    if (type == typeid(int)) {
        return ParseNumber<int>(input).has_value();
    }
    if (type == typeid(bool)) {
        return ParseBool(input).has_value();
    }
    return false;
}

} // namespace Kelvane::CustomTimeline
