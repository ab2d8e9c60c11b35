#pragma once

#include <memory>

namespace Engine {
class SkeletonData;
}

namespace GamePlay::Theme {

// The skeletal counterpart of ISetTheme: an object that takes its look as skeleton data.
class ISetSkinTheme {
public:
    virtual ~ISetSkinTheme() = default;
    virtual void SetTheme(std::shared_ptr<Engine::SkeletonData> skeletonData) = 0;
};

} // namespace GamePlay::Theme
