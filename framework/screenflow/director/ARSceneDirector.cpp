/*
 * Each operation hands a fixed scene name to LoadSingleSceneAsync and drops the task with Forget,
 * so a return says nothing about whether the scene has loaded or failed.
 */
#include "framework/screenflow/director/ARSceneDirector.h"

#include "framework/screenflow/director/SceneName.h"

namespace Kelvane::Scripts::ScreenFlow::Managers {

void ARSceneDirector::LoadLoadingScene()
{
    LoadSingleSceneAsync(SceneName::Loading).Forget();
}

void ARSceneDirector::LoadMainScene()
{
    LoadSingleSceneAsync(SceneName::Main).Forget();
}

void ARSceneDirector::LoadLoginScene()
{
    LoadSingleSceneAsync(SceneName::Login).Forget();
}

void ARSceneDirector::LoadARScene()
{
    LoadSingleSceneAsync(SceneName::AR).Forget();
}

} // namespace Kelvane::Scripts::ScreenFlow::Managers
