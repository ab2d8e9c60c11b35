/*
 * Journals each step of the review flow at the call and answers it one frame later. The flow id
 * made by RequestReviewFlow travels through the caller back to LaunchReviewFlow, which logs it.
 */
#include "engine/sdk/LocalInAppReviewSdk.h"

#include "engine/async/Awaitables.h"

namespace Engine {

namespace {

// The info is taken by value, so the coroutine holds it across the wait.
Task<ReviewFlowRequest> GrantAtNextFrame(LifetimeToken owner, ReviewInfo info)
{
    co_await NextFrame();
    co_return ReviewFlowRequest{std::move(info), {}};
}

Task<std::string> LaunchAtNextFrame(LifetimeToken owner)
{
    co_await NextFrame();
    co_return std::string();
}

} // namespace

LocalInAppReviewSdk::LocalInAppReviewSdk() : LocalInAppReviewSdk(SdkJournal::PathFor(JournalName)) {}

LocalInAppReviewSdk::LocalInAppReviewSdk(std::string journalPath) : journal(std::move(journalPath)) {}

Task<ReviewFlowRequest> LocalInAppReviewSdk::RequestReviewFlow()
{
    journal.Write({{"call", "RequestReviewFlow"}});
    // The counter rises before use, so the first id is review-1.
    return GrantAtNextFrame(lifetime.Token(), ReviewInfo{"review-" + std::to_string(++flows)});
}

Task<std::string> LocalInAppReviewSdk::LaunchReviewFlow(ReviewInfo info)
{
    journal.Write({{"call", "LaunchReviewFlow"}, {"flowId", info.flowId}});
    return LaunchAtNextFrame(lifetime.Token());
}

} // namespace Engine
