#pragma once

#include "engine/scene/Component.h"

#include <string>

namespace Kelvane::Scripts::Sound {

// A component that plays its sound group (`sfxName`) through the framework's sound service. Without a sound
// service (none was made) it plays nothing and the screen goes on. At most one per object.
class BaseVantorSFX : public Engine::Component {
public:
    BaseVantorSFX() = default;
    BaseVantorSFX(const BaseVantorSFX& other) : Component(other), sfxName(other.sfxName) {}

    // Plays `sfxName` once; an empty name logs "<object> missing sfx" as an error and plays nothing.
    void OnPlaySfx();

    // The sound group's name.
    std::string sfxName;

    // Registers BaseVantorSFX for templates: "sfxName".
    static void RegisterType();

protected:
    // The fields of BaseVantorSFX, for the registration of a derived component.
    template <class TType> static void RegisterSfxFields(TType& type)
    {
        type.Field("sfxName", &BaseVantorSFX::sfxName);
    }
};

} // namespace Kelvane::Scripts::Sound
