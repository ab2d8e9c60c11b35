#pragma once

#include "framework/screenflow/director/SceneDirector.h"

namespace Kelvane::Scripts::ScreenFlow::Managers {

// A director for another product's scenes; each operation starts its switch without waiting for it.
class ARSceneDirector : public SceneDirector {
public:
    using SceneDirector::SceneDirector;

    void LoadLoadingScene();
    void LoadMainScene();
    void LoadLoginScene();
    void LoadARScene();
};

} // namespace Kelvane::Scripts::ScreenFlow::Managers
