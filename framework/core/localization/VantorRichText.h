#pragma once

#include "engine/core/Math.h"
#include "engine/scene/CallbackList.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"

#include <string>

namespace Engine {
class Text;
}

namespace Kelvane::Scripts::Localization {

// A text that shows the localized text of a key and shows it again when the language changes. When it is made,
// the text it drives (`txtText`, or the Text on its own object) shows its template text as a key. Without a
// localization service it shows the keys themselves. At most one per object.
class VantorRichText : public Engine::Component {
public:
    VantorRichText() = default;
    VantorRichText(const VantorRichText&) = delete;

    // Shows the key's text; applies `color` unless it is no colour (the sum of the squares of its four
    // channels below 1e-10, as (0, 0, 0, 0)). Remembers the key for language changes.
    void SetTextWithLocalization(const std::string& key, Engine::Color color = {0, 0, 0, 0});
    // The last key shown.
    const std::string& LastKey() const { return lastKey; }
    Engine::Text* TxtText() const;

    void Awake() override;
    void OnDestroy() override;

    // Registers VantorRichText for templates: "txtText".
    static void RegisterType();

private:
    Engine::Handle<Engine::Text> txtText;
    std::string lastKey;
    Engine::CallbackList<>::Connection languageChange;
};

} // namespace Kelvane::Scripts::Localization
