#pragma once

#include "engine/scene/Component.h"
#include "engine/storage/PreferenceStore.h"

#include <string>
#include <string_view>

// The debug scenes' names and setting names, with helpers over the preference store: a set saves the store at
// once; a get gives the stored value, or the caller's default when the key is absent or holds a value of another
// type. Nothing in the game calls them.
class GameManager : public Engine::Component {
public:
    static constexpr const char* SCENE_LOADING = "Loading";
    static constexpr const char* SCENE_TEST = "Test";
    static constexpr const char* SOUND = "SOUND";
    static constexpr const char* MUSIC = "MUSIC";
    static constexpr const char* VIBRATE = "VIBRATE";
    static constexpr const char* ON = "ON";
    static constexpr const char* OFF = "OFF";
    static constexpr const char* KEY_RATE_APP = "KEY_RATE_APP";

    GameManager() = default;
    GameManager(const GameManager&) = default;

    static void SetStringPref(Engine::PreferenceStore& store, std::string_view key, std::string_view value);
    static void SetIntPref(Engine::PreferenceStore& store, std::string_view key, int value);
    static void SetFloatPref(Engine::PreferenceStore& store, std::string_view key, float value);
    static std::string GetStringPref(const Engine::PreferenceStore& store, std::string_view key,
                                     std::string_view valueDefault);
    static int GetIntPref(const Engine::PreferenceStore& store, std::string_view key, int valueDefault);
    static float GetFloatPref(const Engine::PreferenceStore& store, std::string_view key, float valueDefault);

    // Registers GameManager for scenes ("GameManager", no fields).
    static void RegisterType();
};
