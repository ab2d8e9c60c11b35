/*
 * Carries one app-open advert from Show to its end. Show hands it to the host, which returns the
 * overlay panel that Destroy later dismisses; the Report methods pass the outcome to the handlers.
 * The host is held weakly, so journal notes are dropped once it has gone.
 */
#include "engine/sdk/AppOpenAd.h"

#include "engine/async/ThreadPool.h"
#include "engine/sdk/AdOverlay.h"

namespace Engine {

AppOpenAd::AppOpenAd(std::string unit, std::weak_ptr<Host> host) : unit(std::move(unit)), host(std::move(host)) {}

void AppOpenAd::SetOnAdDidDismissFullScreenContent(DismissedHandler handler)
{
    std::lock_guard lock(mutex);
    onDismissed = std::move(handler);
}

void AppOpenAd::SetOnAdFailedToPresentFullScreenContent(FailedHandler handler)
{
    std::lock_guard lock(mutex);
    onFailed = std::move(handler);
}

void AppOpenAd::Note(const char* event, const std::string& message)
{
    if (auto h = host.lock()) {
        h->Note(event, unit, message);
    }
}

void AppOpenAd::Show()
{
    Note("Show");
    auto h = host.lock();
    if (destroyed || shown || h == nullptr) {
        // The queued job shares ownership, keeping the advert alive until the report is made; the
        // advert must therefore be owned by a shared_ptr.
        auto self = shared_from_this();
        std::string message = destroyed ? "The advert was destroyed"
                              : shown   ? "The advert was already shown"
                                        : "The SDK has gone";
        ThreadPool::Main().Enqueue([self, message] {
            self->ReportFailedToPresent({AdErrorCode::DisplayFailed, message});
        });
        return;
    }
    shown = true;
    panel = h->Present(shared_from_this());
}

void AppOpenAd::Destroy()
{
    // The exchange lets only the first call through.
    if (destroyed.exchange(true)) {
        return;
    }
    Note("Destroy");
    if (panel != 0) {
        AdOverlay::Dismiss(panel);
        panel = 0;
    }
    std::lock_guard lock(mutex);
    onDismissed = nullptr;
    onFailed = nullptr;
}

void AppOpenAd::ReportDismissed()
{
    DismissedHandler handler;
    {
        std::lock_guard lock(mutex);
        // Copied under the lock but called outside it, so a handler can replace handlers or
        // destroy the advert without deadlocking.
        handler = onDismissed;
    }
    Note("Dismissed");
    if (handler) {
        handler();
    }
}

void AppOpenAd::ReportFailedToPresent(AdErrorInfo error)
{
    FailedHandler handler;
    {
        std::lock_guard lock(mutex);
        handler = onFailed;
    }
    Note("FailedToPresent", error.Message);
    if (handler) {
        handler(std::move(error));
    }
}

} // namespace Engine
