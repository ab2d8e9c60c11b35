/*
 * Thin static helpers over a preference store that the caller passes in, so the class holds no
 * store or cached value of its own.
 */
#include "game/publishing/testscene/GameManager.h"

#include "engine/scene/ComponentRegistry.h"

// The save follows each set at once, so a caller changing several settings pays for one save per
// call.
void GameManager::SetStringPref(Engine::PreferenceStore& store, std::string_view key, std::string_view value)
{
    store.SetString(key, value);
    store.Save();
}

void GameManager::SetIntPref(Engine::PreferenceStore& store, std::string_view key, int value)
{
    store.SetInt(key, value);
    store.Save();
}

void GameManager::SetFloatPref(Engine::PreferenceStore& store, std::string_view key, float value)
{
    store.SetFloat(key, value);
    store.Save();
}

std::string GameManager::GetStringPref(const Engine::PreferenceStore& store, std::string_view key,
                                       std::string_view valueDefault)
{
    // The default is only handed back to the caller; the store is const here, so a get cannot
    // write it.
    return store.GetString(key, valueDefault);
}

int GameManager::GetIntPref(const Engine::PreferenceStore& store, std::string_view key, int valueDefault)
{
    return store.GetInt(key, valueDefault);
}

float GameManager::GetFloatPref(const Engine::PreferenceStore& store, std::string_view key, float valueDefault)
{
    return store.GetFloat(key, valueDefault);
}

void GameManager::RegisterType()
{
    // The registered name is what a scene uses to refer to this component.
    Engine::ComponentType<GameManager>("GameManager");
}
