#pragma once

namespace UI {

// Registers the views of the game's screens and popups for templates (NotificationPopupView, RatePopupView,
// SettingPopupView, OfferItemPopupView, GameScreenView, WinPopupView, LosePopupView, ParticleMove). Call once at
// start-up, after the engine's UI types and before view templates are read; calling again is harmless.
void RegisterUiComponentTypes();

} // namespace UI
