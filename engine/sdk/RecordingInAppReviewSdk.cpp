/*
 * Answers both review steps with tasks that already hold their result.
 */
#include "engine/sdk/RecordingInAppReviewSdk.h"

namespace Engine {

Task<ReviewFlowRequest> RecordingInAppReviewSdk::RequestReviewFlow()
{
    calls.push_back("RequestReviewFlow");
    if (!requestError.empty()) {
        return FromResult(ReviewFlowRequest{std::nullopt, requestError});
    }
    // The counter rises only when a request succeeds, so a failed request leaves no gap between
    // review-1 and review-2.
    return FromResult(ReviewFlowRequest{ReviewInfo{"review-" + std::to_string(++flows)}, {}});
}

Task<std::string> RecordingInAppReviewSdk::LaunchReviewFlow(ReviewInfo info)
{
    calls.push_back("LaunchReviewFlow(" + info.flowId + ")");
    return FromResult(std::string(launchError));
}

} // namespace Engine
