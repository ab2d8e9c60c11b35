/*
 * Wraps one shared task state: the first Set completes it, while destroying or overwriting a flag
 * still unset cancels it.
 */
#include "engine/async/CompletionFlag.h"

namespace Engine {

CompletionFlag::CompletionFlag() : state(std::make_shared<Detail::TaskState<bool>>(false)) {}

CompletionFlag::~CompletionFlag()
{
    if (state) {
        state->TryCancel();
    }
}

CompletionFlag& CompletionFlag::operator=(CompletionFlag&& other) noexcept
{
    if (this != &other) {
        if (state) {
            state->TryCancel();
        }
        state = std::move(other.state);
    }
    return *this;
}

bool CompletionFlag::Set(bool value)
{
    return state && state->TrySetResult(value);
}

bool CompletionFlag::IsSet() const
{
    // Canceled is an ended state too, but it still reads as unset here.
    return state && state->Status() == TaskStatus::Succeeded;
}

bool CompletionFlag::Value() const
{
    return IsSet() && state->Get<false>();
}

} // namespace Engine
