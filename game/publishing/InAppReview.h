#pragma once

#include "engine/async/Task.h"
#include "engine/core/Lifetime.h"
#include "engine/scene/Component.h"
#include "engine/scene/ComponentInjector.h"
#include "engine/sdk/IInAppReviewSdk.h"

#include <memory>
#include <optional>

namespace Publishing {

// The store's in-app review flow: ask the review service for a flow, then launch it with what it gave. One for
// the application, a component made from its template ("InAppReview") and kept across scenes; nothing in the
// game starts the flow. A failed step is only logged ("Request Failed: <the service's error>"); a flow runs to
// its end without a time-out and ends with the component. Main thread only.
class InAppReview : public Engine::Component {
public:
    using InjectInit = Engine::Inject<Engine::IInAppReviewSdk>;

    static constexpr const char* RequestFailedMessage = "Request Failed: ";

    InAppReview() = default;
    InAppReview(const InAppReview&) = default;

    void Awake() override;
    // Keeps the store's review service (injected).
    void Init(std::shared_ptr<Engine::IInAppReviewSdk> reviewService);

    // Starts the review flow.
    void CallReviewApi();
    Engine::Task<void> OnAndroidReview();

    // The review flow in progress has been granted this; empty otherwise.
    const std::optional<Engine::ReviewInfo>& PlayReviewInfo() const { return playReviewInfo; }

private:
    std::shared_ptr<Engine::IInAppReviewSdk> reviewManager;
    std::optional<Engine::ReviewInfo> playReviewInfo;
    Engine::Lifetime lifetime;
};

} // namespace Publishing
