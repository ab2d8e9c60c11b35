/*
 * Shows the translation of a key in a Text and repeats it from `lastKey` at each language change.
 * Awake finds the Text, takes its content as the first key and subscribes; the connection is held
 * until OnDestroy.
 */
#include "framework/core/localization/VantorRichText.h"

#include "engine/scene/ComponentRegistry.h"
#include "engine/ui/Text.h"
#include "framework/core/localization/LocalizationService.h"

namespace Kelvane::Scripts::Localization {

Engine::Text* VantorRichText::TxtText() const
{
    return txtText.Get();
}

void VantorRichText::Awake()
{
    if (!txtText) {
        txtText = Engine::Handle<Engine::Text>(GetComponent<Engine::Text>());
    }
    SetTextWithLocalization(txtText ? txtText->GetText() : std::string());
    if (LocalizationService* service = LocalizationService::Instance()) {
        languageChange = service->OnLanguageChange().Subscribe([this] {
            if (!IsDestroyed()) {
                // Passing no colour leaves the text's present colour as it is.
                SetTextWithLocalization(lastKey);
            }
        });
    }
}

void VantorRichText::OnDestroy()
{
    // The service may outlive this text: the language event must not reach it any more.
    languageChange.Reset();
}

void VantorRichText::SetTextWithLocalization(const std::string& key, Engine::Color color)
{
    // Looked up here as well, since this can be called before Awake has run.
    if (!txtText) {
        txtText = Engine::Handle<Engine::Text>(GetComponent<Engine::Text>());
    }
    if (Engine::Text* text = txtText.Get()) {
        LocalizationService* service = LocalizationService::Instance();
        text->SetText(service != nullptr ? service->GetTextWithKey(key) : key);
        // Opaque black (0, 0, 0, 1) sums to 1 and is applied.
        const float power = color.r * color.r + color.g * color.g + color.b * color.b + color.a * color.a;
        if (power >= 1e-10f) {
            text->SetColor(color);
        }
    }
    // Stored even without a Text, so the next language change tries the same key again.
    lastKey = key;
}

void VantorRichText::RegisterType()
{
    Engine::ComponentType<VantorRichText>("VantorRichText").Field("txtText", &VantorRichText::txtText);
}

} // namespace Kelvane::Scripts::Localization
