/*
 * Runs a review in two awaited steps, a request and then a launch that uses the granted info.
 * CallReviewApi starts the coroutine and returns without waiting for its outcome.
 */
#include "game/publishing/InAppReview.h"

#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"

namespace Publishing {

void InAppReview::Awake()
{
    Engine::SceneManager::DontDestroyOnLoad(gameObject());
}

void InAppReview::Init(std::shared_ptr<Engine::IInAppReviewSdk> reviewService)
{
    reviewManager = std::move(reviewService);
}

void InAppReview::CallReviewApi()
{
    OnAndroidReview().Forget();
}

Engine::Task<void> InAppReview::OnAndroidReview()
{
    co_await Engine::BindLifetime(lifetime.Token());
    if (!reviewManager) {
        Engine::Log::Warning("[Review] InAppReview has no review service; nothing is asked");
        co_return;
    }
    Engine::ReviewFlowRequest request = co_await reviewManager->RequestReviewFlow();
    if (!request.IsSuccessful()) {
        Engine::Log::Message(RequestFailedMessage + request.error);
        co_return;
    }
    // Held in the member during the launch because LaunchReviewFlow is given a reference into it;
    // it is cleared only once that call has finished.
    playReviewInfo = request.info;
    const std::string launchError = co_await reviewManager->LaunchReviewFlow(*playReviewInfo);
    playReviewInfo.reset();
    // An empty error text means the launch succeeded.
    if (!launchError.empty()) {
        Engine::Log::Message(RequestFailedMessage + launchError);
    }
}

} // namespace Publishing
