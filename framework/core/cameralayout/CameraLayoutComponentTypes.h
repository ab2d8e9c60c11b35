#pragma once

namespace Kelvane::Scripts::Utilities {

// Registers the camera-stacking and layout components for templates and scenes (call once at
// start-up, before templates are read; calling again is harmless):
//   CameraStacker                     camera, isBaseCameraStack, orderInCameraStack
//   FollowLayoutElementPreferredSize  target, targetRectTransform, fitWidth, fitHeight, minValue, maxValue
//   TextLayoutElement                 text, fitWidth, fitHeight, minValue, maxValue
void RegisterCameraLayoutComponentTypes();

} // namespace Kelvane::Scripts::Utilities
