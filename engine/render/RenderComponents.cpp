/*
 * Registers the render module's enumeration names first and its component types after them, in one
 * list of calls that keeps no state of its own. A new render component or enumeration that
 * templates should be able to name needs its line here.
 */
#include "engine/render/RenderComponents.h"

#include "engine/render/Camera.h"
#include "engine/render/Light2D.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/ParticleFields.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/ComponentRegistry.h"

namespace Engine {

void RegisterRenderComponents()
{
    EnumType<CameraClearFlags>{{"SolidColor", CameraClearFlags::SolidColor}, {"Nothing", CameraClearFlags::Nothing}};
    EnumType<CameraRenderType>{{"Base", CameraRenderType::Base}, {"Overlay", CameraRenderType::Overlay}};
    EnumType<SpriteDrawMode>{{"Simple", SpriteDrawMode::Simple}, {"Sliced", SpriteDrawMode::Sliced}};
    EnumType<LineTextureMode>{{"Stretch", LineTextureMode::Stretch}, {"Tile", LineTextureMode::Tile}};
    EnumType<Light2DType>{{"Point", Light2DType::Point}, {"Global", Light2DType::Global}};
    // These names live beside the particle fields, so another component with particle settings can
    // register them too.
    RegisterParticleShapeNames();

    Camera::RegisterType();
    SpriteRenderer::RegisterType();
    LineRenderer::RegisterType();
    Light2D::RegisterType();
    ParticleSystem::RegisterType();
}

} // namespace Engine
