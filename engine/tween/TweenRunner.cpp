/*
 * Keeps the list of running tweens and advances them from a frame loop callback. Callbacks inside
 * a tween may start or kill other tweens, so the list must not change shape during a step: new
 * tweens wait in a second list and killed ones stay, flagged, until the walk is over. Both kill
 * methods and the count therefore look at both lists.
 */
#include "engine/tween/TweenRunner.h"

#include "engine/core/Time.h"

#include <algorithm>

namespace Engine {

TweenRunner& TweenRunner::Main()
{
    static TweenRunner runner;
    return runner;
}

TweenRunner::TweenRunner()
{
    registration = FrameLoop::Main().Add(FramePhase::Tweens, [this] { Step(); });
}

void TweenRunner::Add(std::shared_ptr<Detail::TweenCore> tween)
{
    (stepping ? added : tweens).push_back(std::move(tween));
}

void TweenRunner::Step()
{
    stepping = true;
    double scaled = Time::DeltaTime();
    double unscaled = Time::UnscaledDeltaTime();
    // Index walk: callbacks may kill tweens (flagged, dropped below) or add some (queued in `added`).
    for (size_t i = 0; i < tweens.size(); ++i) {
        std::shared_ptr<Detail::TweenCore> tween = tweens[i];
        tween->Advance(tween->unscaled ? unscaled : scaled);
    }
    // Done while stepping is still set and before the queued tweens join; a queued tween killed
    // meanwhile leaves on the next pass.
    std::erase_if(tweens, [](const auto& t) { return t->killed; });
    stepping = false;
    for (auto& t : added) {
        tweens.push_back(std::move(t));
    }
    added.clear();
}

int TweenRunner::Kill(ObjectId target, bool complete)
{
    if (target.IsNone()) {
        return 0;
    }
    int count = 0;
    for (auto* list : {&tweens, &added}) {
        // Collected first, because Kill runs callbacks that may add to the very list being
        // searched.
        std::vector<std::shared_ptr<Detail::TweenCore>> matches;
        for (const auto& t : *list) {
            if (!t->killed && t->target == target) {
                matches.push_back(t);
            }
        }
        for (auto& t : matches) {
            t->Kill(complete);
            ++count;
        }
    }
    // During a step, erasing would shift the indices Step is walking; it removes the killed tweens
    // itself.
    if (!stepping) {
        std::erase_if(tweens, [](const auto& t) { return t->killed; });
    }
    return count;
}

int TweenRunner::KillAll(bool complete)
{
    int count = 0;
    for (auto* list : {&tweens, &added}) {
        auto snapshot = *list;
        for (auto& t : snapshot) {
            // A callback of an earlier tween may have ended this one already.
            if (!t->killed) {
                t->Kill(complete);
                ++count;
            }
        }
    }
    if (!stepping) {
        std::erase_if(tweens, [](const auto& t) { return t->killed; });
    }
    return count;
}

int TweenRunner::ActiveCount() const
{
    int count = 0;
    for (const auto* list : {&tweens, &added}) {
        for (const auto& t : *list) {
            // A tween whose owner has ended stays listed until its next Advance, so it is left out
            // here.
            count += !t->killed && t->LinksAlive() ? 1 : 0;
        }
    }
    return count;
}

} // namespace Engine
