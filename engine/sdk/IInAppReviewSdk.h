#pragma once

#include "engine/async/Task.h"

#include <optional>
#include <string>

namespace Engine {

// What the store's review service hands back for a review flow it agreed to run; opaque to the game.
struct ReviewInfo {
    std::string flowId;

    bool operator==(const ReviewInfo&) const = default;
};

// The end of a request for a review flow: the flow's information, or the service's error text.
struct ReviewFlowRequest {
    std::optional<ReviewInfo> info;
    std::string error;

    bool IsSuccessful() const { return info.has_value(); }
};

// The store's in-app review service as the game drives it: ask for a review flow, then launch it. Both steps end
// later, on the main thread; a launch that succeeded says nothing of whether the player rated (the store never
// tells). LocalInAppReviewSdk stands in for it on the desktop, RecordingInAppReviewSdk in tests. Main thread only.
class IInAppReviewSdk {
public:
    virtual ~IInAppReviewSdk() = default;

    virtual Task<ReviewFlowRequest> RequestReviewFlow() = 0;
    // The error text of a failed launch, empty when the flow ran.
    virtual Task<std::string> LaunchReviewFlow(ReviewInfo info) = 0;
};

} // namespace Engine
