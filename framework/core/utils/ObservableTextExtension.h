#pragma once

#include "engine/reactive/Disposable.h"
#include "engine/reactive/Stream.h"
#include "engine/scene/Handle.h"
#include "engine/ui/Text.h"
#include "framework/core/utils/TextForm.h"

#include <string>

namespace Kelvane::Scripts::Utilities::Extension {

// Binds observable values to texts.
class ObservableTextExtension {
public:
    ObservableTextExtension() = delete;

    // Writes each value of `source` to `text` (its text form for other types than text); returns the
    // subscription. A text destroyed meanwhile is left alone.
    template <class T> static Engine::Disposable SubscribeToText(const Engine::Stream<T>& source, Engine::Text& text)
    {
        Engine::Handle<Engine::Text> target(&text);
        return source.Subscribe([target](const T& value) {
            if (Engine::Text* live = target.Get()) {
                if constexpr (std::is_convertible_v<const T&, std::string>) {
                    live->SetText(std::string(value));
                } else {
                    live->SetText(TextForm::Of(value));
                }
            }
        });
    }
};

} // namespace Kelvane::Scripts::Utilities::Extension
