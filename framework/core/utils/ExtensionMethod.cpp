/*
 * Implements the helpers that need no template parameters: hierarchy paths, localized text, button
 * listeners and the overlap of boxes. Both Path overloads end in GetPath, which works on
 * transforms alone.
 */
#include "framework/core/utils/ExtensionMethod.h"

#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "framework/core/localization/VantorRichText.h"

namespace Kelvane::Scripts::Utilities::Extension {

std::string ExtensionMethod::Path(const Engine::GameObject& object)
{
    return GetPath(object.transform());
}

std::string ExtensionMethod::Path(const Engine::Component& component)
{
    return GetPath(component.transform());
}

std::string ExtensionMethod::GetPath(const Engine::Transform& transform)
{
    std::string path = transform.Name();
    // Climbs from the object to the root, so each name goes in front: "C", then "B/C", then
    // "A/B/C".
    for (const Engine::Transform* parent = transform.Parent(); parent != nullptr; parent = parent->Parent()) {
        path = parent->Name() + "/" + path;
    }
    return path;
}

void ExtensionMethod::SetTextLocalization(Engine::Text& text, const std::string& key, Engine::Color color)
{
    if (auto* rich = text.GetComponent<Localization::VantorRichText>()) {
        rich->SetTextWithLocalization(key, color);
        return;
    }
    Engine::Log::Message(text.Name() + " have no VantorTextPro");
}

void ExtensionMethod::OnRemoveButtonListener(const Engine::Component& component)
{
    for (Engine::Button* button : component.gameObject().GetComponentsInChildren<Engine::Button>()) {
        button->OnClick().RemoveAllListeners();
    }
}

bool ExtensionMethod::Intersects(const Engine::Rect& a, const Engine::Rect& b)
{
    // Boxes meet when their spans meet on both axes. Because the comparisons include equality, x
    // spans of 0 to 2 and 2 to 5 count as meeting.
    return a.x <= b.XMax() && a.XMax() >= b.x && a.y <= b.YMax() && a.YMax() >= b.y;
}

} // namespace Kelvane::Scripts::Utilities::Extension
