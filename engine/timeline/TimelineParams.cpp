/*
 * Hands out settings from one JSON object and records the keys that were asked for, so a closing
 * pass can reject the rest. Lookups that count go through Find; CheckAllRead belongs after the
 * last of them, or a setting still to be read would be reported as unknown. A null object acts
 * like one without keys.
 */
#include "engine/timeline/TimelineParams.h"

namespace Engine {

TimelineParams::TimelineParams(const nlohmann::json* object, FieldReader& reader) : object(object), reader(reader)
{
    if (object != nullptr && !object->is_object()) {
        reader.Expected("an object of settings", *object);
    }
}

bool TimelineParams::Has(std::string_view key) const
{
    // Doesn't mark the key as read: a key that is only tested here still fails CheckAllRead.
    return object != nullptr && object->find(key) != object->end();
}

const nlohmann::json* TimelineParams::Find(std::string_view key)
{
    if (object == nullptr) {
        return nullptr;
    }
    auto it = object->find(key);
    if (it == object->end()) {
        return nullptr;
    }
    // Marked before its value is decoded; a key that is absent is never marked.
    used.emplace(key);
    return &*it;
}

bool TimelineParams::ReadEase(std::string_view key, Ease& out)
{
    const nlohmann::json* value = Find(key);
    if (value == nullptr) {
        return false;
    }
    auto scope = reader.Member(key);
    if (!value->is_string()) {
        reader.Expected("the name of an ease", *value);
    }
    auto ease = Easing::Parse(value->get_ref<const std::string&>());
    if (!ease) {
        reader.Fail("unknown ease \"" + value->get<std::string>() + "\" (one of: " + std::string(Easing::AllNames()) +
                    ")");
    }
    out = *ease;
    return true;
}

void TimelineParams::Fail(std::string_view key, std::string_view message)
{
    if (key.empty()) {
        reader.Fail(message);
    }
    auto scope = reader.Member(key);
    reader.Fail(message);
}

void TimelineParams::CheckAllRead() const
{
    if (object == nullptr) {
        return;
    }
    for (auto it = object->begin(); it != object->end(); ++it) {
        if (used.count(it.key()) == 0) {
            reader.Fail("unknown setting \"" + it.key() + "\"");
        }
    }
}

} // namespace Engine
