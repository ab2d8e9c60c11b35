/*
 * Simulates full-screen adverts and banners: a load waits out a delay and then fills or fails, and
 * a show runs either a queued script or an overlay panel. The public methods forward to Impl,
 * where a unit's state moves from Idle through Loading and Loaded to Showing and back to Idle. One
 * full-screen show at most exists at a time, across all units and formats. Delayed work carries
 * the serial number of its load or show and does nothing once that number is out of date.
 * InitializeSdk has to have completed before a load is requested, or that load fails.
 */
#include "engine/sdk/LocalAdMediationSdk.h"

#include "engine/async/Awaitables.h"
#include "engine/core/Lifetime.h"
#include "engine/core/Log.h"
#include "engine/sdk/AdOverlay.h"
#include "engine/sdk/SdkJournal.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <deque>
#include <map>
#include <random>

namespace Engine {

namespace {

// ShowMediationDebugger uses the value as an index into its table of names, so the order has to
// match there. A failed load goes from Loading back to Idle without passing through Loaded.
enum class Phase { Idle, Loading, Loaded, Showing };

struct UnitState {
    AdFormat format = AdFormat::Interstitial;
    Phase phase = Phase::Idle;
    // Set when a load fills and emptied when Show takes the advert over. Hiding a banner leaves it
    // in place, so the same advert can be drawn again.
    std::optional<AdInfo> loaded;
    // Counts the loads of the unit, so a callback of an earlier one is told apart.
    uint64_t loadSerial = 0;
    bool bannerCreated = false;
    // What the game asked for, not what is on screen: it is already true while a banner is still
    // loading.
    bool bannerVisible = false;
    Color bannerBackground = Color::Black();
};

// The full-screen advert in progress. It has its own copy of the description because the unit's
// copy is emptied when the show starts.
struct ShowState {
    uint64_t serial = 0;
    std::string unit;
    AdFormat format = AdFormat::Interstitial;
    AdInfo info;
    // 0 means there is no overlay panel to dismiss: the show is scripted, or the player has closed
    // the panel.
    AdOverlay::PanelId panel = 0;
    bool displayed = false;
    // The countdown has ended but the reward waits until Hidden has gone out; used when
    // settings.rewardAfterHidden is on.
    bool rewardDue = false;
};

// Position of a format in the events, loadScripts and showScripts arrays. They have four entries,
// so a new format needs all three enlarged.
int Index(AdFormat format)
{
    return static_cast<int>(format);
}

// Checks the shape of the key only. The lambda takes unsigned char because std::isalnum is
// undefined for negative values, which a plain char above 127 can have.
bool IsValidSdkKey(const std::string& key)
{
    return key.size() == LocalAdMediationSdk::SdkKeyLength &&
           std::all_of(key.begin(), key.end(), [](unsigned char c) { return std::isalnum(c) || c == '-' || c == '_'; });
}

const char* Title(AdFormat format)
{
    switch (format) {
    case AdFormat::Interstitial:
        return "Interstitial advert";
    case AdFormat::Rewarded:
        return "Rewarded advert";
    case AdFormat::AppOpen:
        return "App-open advert";
    case AdFormat::Banner:
        return "Banner advert";
    }
    return "Advert";
}

nlohmann::ordered_json Describe(const AdInfo& info)
{
    return {{"network", info.NetworkName}, {"placement", info.Placement}, {"revenue", info.Revenue}};
}

} // namespace

// Has to be owned by a std::shared_ptr: the overlay's handlers hold weak pointers to it, taken
// with weak_from_this.
struct LocalAdMediationSdk::Impl : std::enable_shared_from_this<Impl> {
    explicit Impl(std::string journalPath) : journal(std::move(journalPath)) {}
    ~Impl()
    {
        if (showing && showing->panel != 0) {
            AdOverlay::Dismiss(showing->panel);
        }
        for (const auto& [unit, u] : units) {
            if (u.bannerVisible) {
                AdOverlay::HideBanner();
            }
        }
    }

    AdMediationSettings settings;
    std::string sdkKey;
    std::string userId;
    bool initializing = false;
    bool initialized = false;
    CallbackList<> initializedEvent;
    std::array<AdEvents, 4> events;
    // Entries are never erased, and std::map doesn't move its elements, so a UnitState reference
    // stays valid while a handler adds other units.
    std::map<std::string, UnitState, std::less<>> units;
    std::array<std::deque<AdLoadScript>, 4> loadScripts;
    std::array<std::deque<AdShowScript>, 4> showScripts;
    std::optional<ShowState> showing;
    // Tells a callback of an earlier show from one of the current show. If show 1 has closed and
    // show 2 is on screen, work that still holds serial 1 gets null from CurrentShow.
    uint64_t nextShowSerial = 1;
    std::mt19937_64 random{std::random_device{}()};
    SdkJournal journal;
    // Last, so it ends first: nothing pending resumes on a half-destroyed SDK.
    Lifetime lifetime;

    // Returns a reference into settings, so a caller sees the values of the latest Configure. A
    // value outside the enumerators falls back to the interstitial settings.
    const AdFormatSettings& FormatSettings(AdFormat format) const
    {
        switch (format) {
        case AdFormat::Banner:
            return settings.banner;
        case AdFormat::Interstitial:
            return settings.interstitial;
        case AdFormat::Rewarded:
            return settings.rewarded;
        case AdFormat::AppOpen:
            return settings.appOpen;
        }
        return settings.interstitial;
    }

    // Builds one journal line: the kind and name first, then format and unit, then the members of
    // extra in their own order. An extra that is not an object, such as the omitted one, adds
    // nothing.
    void Write(const char* kind, const char* name, AdFormat format, const std::string& unit,
               const nlohmann::ordered_json& extra = {})
    {
        nlohmann::ordered_json line;
        line[kind] = name;
        line["format"] = ToSettingName(format);
        line["unit"] = unit;
        if (extra.is_object()) {
            for (const auto& [key, value] : extra.items()) {
                line[key] = value;
            }
        }
        journal.Write(line);
    }
    void Call(const char* name, AdFormat format, const std::string& unit, const nlohmann::ordered_json& extra = {})
    {
        Write("call", name, format, unit, extra);
    }
    void Callback(const char* name, AdFormat format, const std::string& unit, const nlohmann::ordered_json& extra = {})
    {
        Write("callback", name, format, unit, extra);
    }

    // ---- start-up

    Task<void> RunInitialize(double delay)
    {
        // Ties the coroutine to the SDK's lifetime, since the code after the wait uses members of
        // Impl. The other coroutines here start the same way for the same reason.
        co_await BindLifetime(lifetime.Token());
        co_await Delay(std::max(0.0, delay), DelayType::Unscaled);
        initializing = false;
        // Set before the event goes out, so a handler that calls Load finds the SDK initialised
        // and its load can fill.
        initialized = true;
        journal.Write({{"callback", "SdkInitialized"}});
        initializedEvent.Invoke();
    }

    // ---- loads

    void Load(AdFormat format, const std::string& unit)
    {
        UnitState& u = units[unit];
        u.format = format;
        Call("Load", format, unit);
        if (u.phase != Phase::Idle) {
            return; // merged into the load in flight, already loaded, or loading again once it has closed
        }
        u.phase = Phase::Loading;
        u.loadSerial++;
        AdLoadScript script;
        auto& queued = loadScripts[Index(format)];
        // The outcome is decided here, at the request, in this order: not initialised, then a
        // queued script, then the settings. A request made too early or merged into another leaves
        // the queue untouched.
        if (!initialized) {
            script.fill = false;
            script.message = "The SDK is not initialised";
        } else if (!queued.empty()) {
            script = std::move(queued.front());
            queued.pop_front();
        } else {
            const AdFormatSettings& s = FormatSettings(format);
            // The draw lies from 0 up to but not including 1, so a fillRate of 0 never fills and 1
            // always does. With 0.25, a draw of 0.2 fills and a draw of 0.3 fails.
            script.fill = std::uniform_real_distribution<double>(0.0, 1.0)(random) < s.fillRate;
            script.delay = s.loadDelay;
            script.message = s.failureMessage;
        }
        RunLoad(unit, format, std::move(script), u.loadSerial).Forget();
    }

    // Completes one load after its delay. The parameters are taken by value because the coroutine
    // outlives the call to Load, and a reference to the caller's string could dangle by then.
    Task<void> RunLoad(std::string unit, AdFormat format, AdLoadScript script, uint64_t serial)
    {
        co_await BindLifetime(lifetime.Token());
        co_await Delay(std::max(0.0, script.delay), DelayType::Unscaled);
        auto it = units.find(unit);
        if (it == units.end() || it->second.loadSerial != serial || it->second.phase != Phase::Loading) {
            co_return;
        }
        UnitState& u = it->second;
        AdEvents& e = events[Index(format)];
        if (!script.fill) {
            // Back to Idle before the event, so a handler can call Load straight away and start a
            // new attempt instead of being merged into this one.
            u.phase = Phase::Idle;
            AdErrorInfo error{initialized ? AdErrorCode::NoFill : AdErrorCode::NotInitialized, script.message};
            Callback("LoadFailed", format, unit, {{"code", error.Code}, {"message", error.Message}});
            e.LoadFailed.Invoke(unit, error);
            if (format == AdFormat::Banner) {
                RetryBanner(unit).Forget();
            }
            co_return;
        }
        const AdFormatSettings& s = FormatSettings(format);
        AdInfo info;
        info.AdUnitIdentifier = unit;
        info.AdFormat = ToLabel(format);
        // The script's value wins and the settings fill the gaps: a script with only a revenue of
        // 0.05 keeps the settings' network and placement. The settings are read now, so a
        // Configure during the delay changes these values but not the delay or the outcome.
        info.NetworkName = script.networkName.value_or(s.networkName);
        info.Placement = script.placement.value_or(s.placement);
        info.Revenue = script.revenue.value_or(s.revenue);
        u.phase = Phase::Loaded;
        u.loaded = info;
        Callback("Loaded", format, unit, Describe(info));
        e.Loaded.Invoke(unit, info);
        if (format == AdFormat::Banner) {
            // Draws a banner that was made visible while it was loading, when ShowBanner had
            // nothing to draw yet.
            if (auto again = units.find(unit); again != units.end() && again->second.bannerVisible) {
                DrawBanner(unit);
            }
        }
    }

    // Started after each failed banner load. The conditions are checked after the wait: a unit
    // that was loaded without CreateBanner is left alone, as is one the game has meanwhile loaded
    // again. A failure at 3 seconds is retried at 13, and so on until a load fills.
    Task<void> RetryBanner(std::string unit)
    {
        co_await BindLifetime(lifetime.Token());
        co_await Delay(BannerRetrySeconds, DelayType::Unscaled);
        auto it = units.find(unit);
        if (it != units.end() && it->second.bannerCreated && it->second.phase == Phase::Idle) {
            Load(AdFormat::Banner, unit);
        }
    }

    // ---- banners

    void DrawBanner(const std::string& unit)
    {
        UnitState& u = units[unit];
        // Nothing has filled yet; RunLoad draws the banner when the advert arrives.
        if (!u.loaded) {
            return;
        }
        AdInfo info = *u.loaded;
        AdOverlay::ShowBanner(std::string(Title(AdFormat::Banner)) + " - " + info.NetworkName, u.bannerBackground);
        // Each pass through here reports revenue again, so a plain redraw, as for a new background
        // colour, has to go to AdOverlay directly.
        Callback("RevenuePaid", AdFormat::Banner, unit, Describe(info));
        events[Index(AdFormat::Banner)].RevenuePaid.Invoke(unit, info);
    }

    // ---- shows

    ShowState* CurrentShow(uint64_t serial) { return showing && showing->serial == serial ? &*showing : nullptr; }

    // Sends Displayed and RevenuePaid once per show. The flag is set before the events, so a
    // second route into this method during a handler sends nothing.
    void SendDisplayed(ShowState& show)
    {
        if (show.displayed) {
            return;
        }
        show.displayed = true;
        AdEvents& e = events[Index(show.format)];
        std::string unit = show.unit;
        AdInfo info = show.info;
        Callback("Displayed", show.format, unit, Describe(info));
        e.Displayed.Invoke(unit, info);
        Callback("RevenuePaid", show.format, unit, Describe(info));
        e.RevenuePaid.Invoke(unit, info);
    }

    // The show on screen once its displayed callback has gone out (sent first when it has not), or null when a
    // callback ended it.
    ShowState* DisplayedShow(uint64_t serial)
    {
        // Used by the overlay's click and countdown, which can come before RunDisplayed has had
        // its frame: Displayed still goes out first. The show is looked up a second time because a
        // handler may have ended it, so callers have to use the returned pointer.
        ShowState* current = CurrentShow(serial);
        if (current == nullptr) {
            return nullptr;
        }
        SendDisplayed(*current);
        return CurrentShow(serial);
    }

    // The unit and info are copies because callers pass members of the current show, which can end
    // while the handlers run.
    void SendClicked(AdFormat format, std::string unit, AdInfo info)
    {
        Callback("Clicked", format, unit);
        events[Index(format)].Clicked.Invoke(unit, info);
    }

    // Label and amount come from the settings at the moment the reward is sent, not from when the
    // show began.
    void SendReward(AdFormat format, std::string unit, AdInfo info)
    {
        const AdFormatSettings& s = FormatSettings(format);
        AdReward reward{s.rewardLabel, s.rewardAmount};
        Callback("ReceivedReward", format, unit, {{"label", reward.Label}, {"amount", reward.Amount}});
        events[Index(format)].ReceivedReward.Invoke(unit, reward, info);
    }

    // Ends the show on screen: the unit can load again, then hidden (and a reward held back for after it), or
    // the display failure.
    void EndShow(uint64_t serial, bool failed, const std::string& message)
    {
        ShowState* show = CurrentShow(serial);
        if (show == nullptr) {
            return;
        }
        // The show is moved out and cleared before any event goes out. A Hidden or DisplayFailed
        // handler therefore sees no show in progress, and can load the unit again or show another
        // advert at once.
        ShowState ended = std::move(*show);
        showing.reset();
        if (ended.panel != 0) {
            AdOverlay::Dismiss(ended.panel);
        }
        // Frees the unit for its next load; until now a Load of it was only journalled.
        if (auto it = units.find(ended.unit); it != units.end() && it->second.phase == Phase::Showing) {
            it->second.phase = Phase::Idle;
        }
        AdEvents& e = events[Index(ended.format)];
        // A failed show ends here with neither Hidden nor a reward.
        if (failed) {
            AdErrorInfo error{AdErrorCode::DisplayFailed, message};
            Callback("DisplayFailed", ended.format, ended.unit, {{"code", error.Code}, {"message", error.Message}});
            e.DisplayFailed.Invoke(ended.unit, error, ended.info);
            return;
        }
        Callback("Hidden", ended.format, ended.unit, Describe(ended.info));
        e.Hidden.Invoke(ended.unit, ended.info);
        if (ended.rewardDue) {
            SendReward(ended.format, ended.unit, ended.info);
        }
    }

    void Show(AdFormat format, const std::string& unit, const std::string& placement)
    {
        Call("Show", format, unit, {{"placement", placement}});
        // A refused request leaves the unit as it was: an advert it has loaded can still be shown
        // later.
        if (showing) {
            RunNotReady(format, unit, "Another advert is showing").Forget();
            return;
        }
        auto it = units.find(unit);
        if (it == units.end() || it->second.format != format || it->second.phase != Phase::Loaded) {
            RunNotReady(format, unit, "The advert is not ready").Forget();
            return;
        }
        UnitState& u = it->second;
        ShowState show;
        show.serial = nextShowSerial++;
        show.unit = unit;
        show.format = format;
        show.info = *u.loaded;
        // The caller's placement replaces the loaded one in all callbacks of this show. An advert
        // loaded with "menu" and shown with "level_end" reports "level_end"; an empty placement
        // keeps "menu".
        if (!placement.empty()) {
            show.info.Placement = placement;
        }
        u.loaded.reset();
        u.phase = Phase::Showing;
        // In place before the tasks start or the panel opens, because both find the show through
        // showing and its serial.
        showing = std::move(show);
        uint64_t serial = showing->serial;
        auto& scripts = showScripts[Index(format)];
        // A scripted show opens no panel, so its callbacks come from the script alone.
        if (!scripts.empty()) {
            AdShowScript script = std::move(scripts.front());
            scripts.pop_front();
            RunScriptedShow(serial, std::move(script)).Forget();
            return;
        }
        PresentInteractive(*showing);
        RunDisplayed(serial).Forget();
    }

    // Sends Displayed a frame after Show has returned. If a click, the countdown or the close
    // button got there first, SendDisplayed does nothing or the show is already gone.
    Task<void> RunDisplayed(uint64_t serial)
    {
        co_await BindLifetime(lifetime.Token());
        co_await NextFrame();
        if (ShowState* show = CurrentShow(serial)) {
            SendDisplayed(*show);
        }
    }

    Task<void> RunScriptedShow(uint64_t serial, AdShowScript script)
    {
        co_await BindLifetime(lifetime.Token());
        // What the steps after the close still report (a reward some networks send after hidden).
        ShowState* started = CurrentShow(serial);
        AdFormat format = started->format;
        std::string unit = started->unit;
        AdInfo info = started->info;
        // Lets the loop go on after the script's own Hidden, when CurrentShow is null. With the
        // steps Displayed, Hidden, Reward, the first frame reports the display, the second ends
        // the show and the third still sends the reward. A script without Hidden or DisplayFailed
        // leaves the show in progress, and later shows are refused.
        bool hidden = false;
        for (AdShowStep step : script.steps) {
            co_await NextFrame();
            ShowState* show = CurrentShow(serial);
            // The show was ended by something other than this script, so the remaining steps are
            // dropped.
            if (!hidden && show == nullptr) {
                co_return;
            }
            switch (step) {
            case AdShowStep::Displayed:
                if (show != nullptr) {
                    SendDisplayed(*show);
                }
                break;
            case AdShowStep::Clicked:
                if (show != nullptr) {
                    SendClicked(format, unit, info);
                }
                break;
            case AdShowStep::Reward:
                // Sent at its place in the script, whatever settings.rewardAfterHidden says.
                SendReward(format, unit, info);
                break;
            case AdShowStep::Hidden:
                if (show != nullptr) {
                    EndShow(serial, false, {});
                    hidden = true;
                }
                break;
            case AdShowStep::DisplayFailed:
                if (show != nullptr) {
                    EndShow(serial, true, script.failureMessage);
                }
                co_return;
            }
        }
    }

    // Reports a refused Show one frame later, so the caller isn't called back from inside its own
    // request. The info holds only the unit and format, as no advert was involved.
    Task<void> RunNotReady(AdFormat format, std::string unit, std::string message)
    {
        co_await BindLifetime(lifetime.Token());
        co_await NextFrame();
        AdInfo info;
        info.AdUnitIdentifier = unit;
        info.AdFormat = ToLabel(format);
        AdErrorInfo error{AdErrorCode::NotReady, std::move(message)};
        Callback("DisplayFailed", format, unit, {{"code", error.Code}, {"message", error.Message}});
        events[Index(format)].DisplayFailed.Invoke(unit, error, info);
    }

    // The overlay's buttons reach the SDK through a weak pointer: a panel left on screen after the SDK has gone
    // does nothing.
    void PresentInteractive(ShowState& show)
    {
        // The handlers capture the serial rather than the show itself, which may have been
        // replaced by the time a button is pressed.
        uint64_t serial = show.serial;
        std::weak_ptr<Impl> weak = weak_from_this();
        const AdFormatSettings& s = FormatSettings(show.format);
        FullScreenAdView view;
        view.title = Title(show.format);
        view.detail = show.info.NetworkName + " - " + show.unit;
        if (show.format == AdFormat::Rewarded) {
            // Keeps the countdown above zero: a setting of 0 or less becomes 0.001.
            view.countdownSeconds = std::max(0.001, s.countdown);
            view.rewardText = "Reward earned: " + std::to_string(s.rewardAmount) + " " + s.rewardLabel;
            view.onCountdownEnd = [weak, serial] {
                auto self = weak.lock();
                ShowState* current = self ? self->DisplayedShow(serial) : nullptr;
                if (current == nullptr) {
                    return;
                }
                // Either marks the reward for EndShow to send after Hidden, or sends it now while
                // the advert is still on screen.
                if (self->settings.rewardAfterHidden) {
                    current->rewardDue = true;
                } else {
                    self->SendReward(current->format, current->unit, current->info);
                }
            };
        }
        view.onClick = [weak, serial] {
            auto self = weak.lock();
            if (ShowState* current = self ? self->DisplayedShow(serial) : nullptr) {
                self->SendClicked(current->format, current->unit, current->info);
            }
        };
        view.onClose = [weak, serial] {
            auto self = weak.lock();
            ShowState* current = self ? self->CurrentShow(serial) : nullptr;
            if (current == nullptr) {
                return;
            }
            current->panel = 0; // the overlay took the panel away itself
            // A panel closed before its first frame still reports Displayed ahead of Hidden.
            // EndShow looks the serial up again, so current isn't used after the handlers have
            // run.
            self->SendDisplayed(*current);
            self->EndShow(serial, false, {});
        };
        // Kept so that EndShow and the destructor can take the panel down.
        show.panel = AdOverlay::Present(std::move(view));
    }
};

LocalAdMediationSdk::LocalAdMediationSdk(AdMediationSettings settings)
    : LocalAdMediationSdk(std::move(settings), SdkJournal::PathFor(JournalName))
{
}

LocalAdMediationSdk::LocalAdMediationSdk(AdMediationSettings settings, std::string journalPath)
    : impl(std::make_shared<Impl>(std::move(journalPath)))
{
    Configure(std::move(settings));
}

LocalAdMediationSdk::~LocalAdMediationSdk() = default;

void LocalAdMediationSdk::Configure(AdMediationSettings settings)
{
    impl->settings = std::move(settings);
    // A seed other than 0 restarts the same sequence of fills and failures on each Configure; 0
    // takes a fresh random seed.
    impl->random.seed(impl->settings.seed != 0 ? impl->settings.seed : std::random_device{}());
}

const AdMediationSettings& LocalAdMediationSdk::Settings() const
{
    return impl->settings;
}

void LocalAdMediationSdk::SetSdkKey(const std::string& key)
{
    impl->sdkKey = key;
}

// Reaches the journal only in the InitializeSdk line, so it has to be set before that call to
// appear there.
void LocalAdMediationSdk::SetUserId(const std::string& userId)
{
    impl->userId = userId;
}

void LocalAdMediationSdk::InitializeSdk()
{
    if (impl->initialized || impl->initializing) {
        return;
    }
    // Set before the delayed part starts, so a second call during the delay returns early and the
    // initialised event is raised once.
    impl->initializing = true;
    bool validKey = IsValidSdkKey(impl->sdkKey);
    if (!validKey) {
        Log::Warning("[AdMediation] The SDK key is missing or not 86 letters, digits, '-' or '_'; the stand-in "
                     "initialises without it");
    }
    impl->journal.Write({{"call", "InitializeSdk"}, {"hasSdkKey", validKey}, {"userId", impl->userId}});
    impl->RunInitialize(impl->settings.initDelay).Forget();
}

bool LocalAdMediationSdk::IsInitialized() const
{
    return impl->initialized;
}

CallbackList<>& LocalAdMediationSdk::OnSdkInitialized()
{
    return impl->initializedEvent;
}

AdEvents& LocalAdMediationSdk::Events(AdFormat format)
{
    return impl->events[Index(format)];
}

void LocalAdMediationSdk::Load(AdFormat format, const std::string& unit)
{
    impl->Load(format, unit);
}

// False for a unit that is loaded under another format, and false again as soon as Show has taken
// the advert.
bool LocalAdMediationSdk::IsReady(AdFormat format, const std::string& unit) const
{
    auto it = impl->units.find(unit);
    return it != impl->units.end() && it->second.format == format && it->second.phase == Phase::Loaded;
}

void LocalAdMediationSdk::Show(AdFormat format, const std::string& unit, const std::string& placement)
{
    impl->Show(format, unit, placement);
}

// Empty for an unknown unit, while loading, and from the start of a show until the next fill.
std::optional<AdInfo> LocalAdMediationSdk::GetAdInfo(const std::string& unit) const
{
    auto it = impl->units.find(unit);
    return it == impl->units.end() ? std::nullopt : it->second.loaded;
}

void LocalAdMediationSdk::CreateBanner(const std::string& unit, BannerPosition position)
{
    UnitState& u = impl->units[unit];
    u.format = AdFormat::Banner;
    // Set before the load, since RetryBanner gives up on a unit without it.
    u.bannerCreated = true;
    impl->Call("CreateBanner", AdFormat::Banner, unit,
               {{"position", position == BannerPosition::BottomCenter ? "bottomCenter" : "topCenter"}});
    impl->Load(AdFormat::Banner, unit);
}

// Works before CreateBanner too: the colour waits in the unit's state until the banner is drawn.
// The redraw of a visible banner reports no revenue.
void LocalAdMediationSdk::SetBannerBackgroundColor(const std::string& unit, Color color)
{
    UnitState& u = impl->units[unit];
    u.bannerBackground = color;
    if (u.bannerVisible && u.loaded) {
        AdOverlay::ShowBanner(std::string(Title(AdFormat::Banner)) + " - " + u.loaded->NetworkName, color);
    }
}

// Calling it again on a visible, loaded banner draws it anew and reports its revenue once more.
void LocalAdMediationSdk::ShowBanner(const std::string& unit)
{
    auto it = impl->units.find(unit);
    if (it == impl->units.end() || !it->second.bannerCreated) {
        Log::Warning("[AdMediation] ShowBanner: no banner was created for the unit \"" + unit + "\"");
        return;
    }
    it->second.bannerVisible = true;
    impl->Call("ShowBanner", AdFormat::Banner, unit);
    impl->DrawBanner(unit); // once it has loaded otherwise
}

// Keeps the loaded advert, so a later ShowBanner draws it without a new load.
void LocalAdMediationSdk::HideBanner(const std::string& unit)
{
    auto it = impl->units.find(unit);
    if (it == impl->units.end() || !it->second.bannerVisible) {
        return;
    }
    it->second.bannerVisible = false;
    impl->Call("HideBanner", AdFormat::Banner, unit);
    AdOverlay::HideBanner();
}

bool LocalAdMediationSdk::IsBannerShowing(const std::string& unit) const
{
    auto it = impl->units.find(unit);
    return it != impl->units.end() && it->second.bannerVisible && it->second.loaded.has_value();
}

void LocalAdMediationSdk::ShowMediationDebugger()
{
    Log::Message(std::string("[AdMediation] Debugger: ") + (impl->initialized ? "initialised" : "not initialised") +
                 ", " + std::to_string(impl->units.size()) + " units");
    static const char* phases[] = {"idle", "loading", "loaded", "showing"};
    for (const auto& [unit, u] : impl->units) {
        Log::Message(std::string("[AdMediation]   ") + ToSettingName(u.format) + " \"" + unit +
                     "\": " + phases[static_cast<int>(u.phase)] +
                     (u.format == AdFormat::Banner ? (u.bannerVisible ? ", visible" : ", hidden") : ""));
    }
}

bool LocalAdMediationSdk::IsShowing() const
{
    return impl->showing.has_value();
}

std::optional<AdFormat> LocalAdMediationSdk::ShowingFormat() const
{
    return impl->showing ? std::optional<AdFormat>(impl->showing->format) : std::nullopt;
}

// One script is used up by each load that starts after initialisation, oldest first; merged
// requests take none.
void LocalAdMediationSdk::QueueLoad(AdFormat format, AdLoadScript script)
{
    impl->loadScripts[Index(format)].push_back(std::move(script));
}

// Taken when a show is accepted; a refused Show leaves the queue as it was.
void LocalAdMediationSdk::QueueShow(AdFormat format, AdShowScript script)
{
    impl->showScripts[Index(format)].push_back(std::move(script));
}

} // namespace Engine
