#pragma once

// Registers the older popup kit's components for templates and scenes: BasePopup, PopupSetting,
// LoadingController and NeoCircleBar (call once at start-up, before scenes are read; calling again is harmless).
void RegisterPopupKitComponentTypes();
