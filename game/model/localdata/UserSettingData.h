/*
 * Holds four on/off switches that all start on, and names each to whatever serializer is passed
 * in; renaming a key string would cut off values stored under the old one.
 */
#pragma once

namespace GameData {

// The player's settings.
struct UserSettingData {
    bool SoundOn = true;
    bool MusicOn = true;
    bool VibrateOn = true;
    // Nothing reads it.
    bool DefaultInput = true;

    bool operator==(const UserSettingData&) const = default;

    template <class M> static void JsonMembers(M& m)
    {
        m.Member("SoundOn", &UserSettingData::SoundOn)
            .Member("MusicOn", &UserSettingData::MusicOn)
            .Member("VibrateOn", &UserSettingData::VibrateOn)
            .Member("DefaultInput", &UserSettingData::DefaultInput);
    }
};

} // namespace GameData
