#pragma once

namespace Signals::Application {

// The application quits.
struct ApplicationQuitSignal {};

} // namespace Signals::Application
