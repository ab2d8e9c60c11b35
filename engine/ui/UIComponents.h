#pragma once

namespace Engine {

// Registers the UI module's component types and their enumerations with the component registry
// (RectTransform, Canvas, RootCanvas, CanvasGroup, Image, Text, Button, Toggle, Slider,
// ScrollRect, RectMask2D, HorizontalLayoutGroup, VerticalLayoutGroup, GridLayoutGroup,
// LayoutElement, ContentSizeFitter, EventSystem, UIBlur, UIParticleSystem), so view templates can name them. Call
// once at start-up, before templates are read; calling again is harmless.
void RegisterUIComponents();

} // namespace Engine
