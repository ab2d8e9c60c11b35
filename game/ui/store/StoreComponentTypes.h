#pragma once

namespace UI::Screen {

// Registers the store's components for templates and scenes: its view, its page and item views and its page
// scrollers. Safe to call more than once.
void RegisterStoreComponentTypes();

} // namespace UI::Screen
