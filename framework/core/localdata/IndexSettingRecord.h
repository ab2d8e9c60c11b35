/*
 * Groups five sound settings as observable values that start unmuted and at 1.0, and are stored
 * together as one nested JSON object.
 */
#pragma once

#include "engine/reactive/ReactiveProperty.h"

namespace Kelvane::Scripts::LocalData {

// The framework sound service's settings, each an observable value.
struct IndexSettingRecord {
    // A flag despite its name: its stored "Value" must be true or false, and a number there makes
    // the reading fail.
    Engine::ReactiveProperty<bool> MasterVolume{true};
    Engine::ReactiveProperty<bool> MuteMusic{false};
    Engine::ReactiveProperty<bool> MuteSound{false};
    Engine::ReactiveProperty<float> MusicValue{1.0f};
    Engine::ReactiveProperty<float> SoundValue{1.0f};

    template <class M> static void JsonMembers(M& m)
    {
        m.Member("MasterVolume", &IndexSettingRecord::MasterVolume)
            .Member("MuteMusic", &IndexSettingRecord::MuteMusic)
            .Member("MuteSound", &IndexSettingRecord::MuteSound)
            .Member("MusicValue", &IndexSettingRecord::MusicValue)
            .Member("SoundValue", &IndexSettingRecord::SoundValue);
    }
};

} // namespace Kelvane::Scripts::LocalData
