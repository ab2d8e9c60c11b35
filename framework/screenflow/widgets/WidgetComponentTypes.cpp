/*
 * Registers the widget types under the names templates use, and holds the RegisterType bodies of
 * ScaleScreenRatio and TViewComponent, whose other members are defined in their headers.
 */
#include "framework/screenflow/widgets/WidgetComponentTypes.h"

#include "engine/scene/ComponentRegistry.h"
#include "framework/screenflow/widgets/RotateUIFollowOrientation.h"
#include "framework/screenflow/widgets/ScaleScreenRatio.h"
#include "framework/screenflow/widgets/TViewComponent.h"
#include "framework/screenflow/widgets/VantorButton.h"

namespace Kelvane::Scripts::Widgets {

void ScaleScreenRatio::RegisterType()
{
    Engine::ComponentType<ScaleScreenRatio> type("ScaleScreenRatio");
    type.Field("WideScreenRatio", &ScaleScreenRatio::WideScreenRatio);
}

void TViewComponent::RegisterType()
{
    // Constructing the ComponentType is enough to register the name; this type has no template
    // fields to add.
    Engine::ComponentType<TViewComponent> type("TViewComponent");
}

void RegisterWidgetComponentTypes()
{
    VantorButton::RegisterType();
    RotateUIFollowOrientation::RegisterType();
    ScaleScreenRatio::RegisterType();
    TViewComponent::RegisterType();
}

} // namespace Kelvane::Scripts::Widgets
