#pragma once

#include "engine/core/Lifetime.h"
#include "engine/sdk/IInAppReviewSdk.h"
#include "engine/sdk/SdkJournal.h"

#include <string>

namespace Engine {

// The store's review service on the desktop: each step becomes one line of the journal (by default
// <data folder>/sdk/review.jsonl) and succeeds at the next frame; no review dialog exists here.
//   {"utc": ..., "frame": ..., "call": "RequestReviewFlow"}
//   {..., "call": "LaunchReviewFlow", "flowId": "review-1"}
// A step still pending when the service goes ends as canceled. Main thread only.
class LocalInAppReviewSdk : public IInAppReviewSdk {
public:
    static constexpr const char* JournalName = "review";

    // Writes to SdkJournal::PathFor(JournalName).
    LocalInAppReviewSdk();
    explicit LocalInAppReviewSdk(std::string journalPath);

    const std::string& JournalPath() const { return journal.Path(); }

    Task<ReviewFlowRequest> RequestReviewFlow() override;
    Task<std::string> LaunchReviewFlow(ReviewInfo info) override;

private:
    SdkJournal journal;
    int flows = 0;
    Lifetime lifetime;
};

} // namespace Engine
