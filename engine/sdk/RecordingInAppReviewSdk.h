#pragma once

#include "engine/sdk/IInAppReviewSdk.h"

#include <string>
#include <vector>

namespace Engine {

// The store's review service for tests: it writes down each step and ends it at once, with the outcome the test
// chose (both steps succeed unless an error text is set). Main thread only.
class RecordingInAppReviewSdk : public IInAppReviewSdk {
public:
    // A non-empty text makes that step fail with it.
    std::string requestError;
    std::string launchError;

    Task<ReviewFlowRequest> RequestReviewFlow() override;
    Task<std::string> LaunchReviewFlow(ReviewInfo info) override;

    // "RequestReviewFlow", "LaunchReviewFlow(review-1)", in order.
    const std::vector<std::string>& Calls() const { return calls; }

private:
    std::vector<std::string> calls;
    int flows = 0;
};

} // namespace Engine
