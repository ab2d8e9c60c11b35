#pragma once

#include "engine/di/TypeName.h"

#include <any>
#include <string>
#include <utility>
#include <vector>

namespace Engine {

// Values a caller hands to one construction (WithArguments, Instantiate, a factory's Create).
// Each `Arg<X>` entry of the built class takes the first unused value whose type is exactly X;
// a value nobody took is an error, so a mistyped argument does not pass unnoticed.
class InjectArguments {
public:
    InjectArguments() = default;
    explicit InjectArguments(std::vector<std::any> values);

    template <class... A> static InjectArguments Of(A&&... values)
    {
        std::vector<std::any> list;
        list.reserve(sizeof...(A));
        (list.emplace_back(std::in_place_type<std::decay_t<A>>, std::forward<A>(values)), ...);
        return InjectArguments(std::move(list));
    }

    template <class X> X Take(const std::string& builtType)
    {
        for (std::size_t i = 0; i < values.size(); ++i) {
            if (!used[i] && values[i].type() == typeid(X)) {
                used[i] = true;
                return std::any_cast<X>(std::move(values[i]));
            }
        }
        ThrowMissing(TypeName<X>(), builtType);
    }

    bool Empty() const { return values.empty(); }
    // Throws when a value was given but no Arg<X> of the built class took it.
    void CheckAllUsed(const std::string& builtType) const;

private:
    [[noreturn]] static void ThrowMissing(const std::string& argType, const std::string& builtType);

    std::vector<std::any> values;
    std::vector<bool> used;
};

} // namespace Engine
