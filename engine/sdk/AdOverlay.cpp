/*
 * Draws full-screen adverts and a banner as UI objects under one canvas that outlives scene loads.
 * Present finds or makes that overlay, builds a panel and appends it to a vector whose last entry
 * is the topmost advert; Close, reached from the close button, PressClose and Dismiss, removes the
 * objects and the entry. Update runs the reward countdowns. Buttons and callers refer to a panel
 * by id, because entries move as the vector changes, and the view's callbacks may themselves
 * present or close adverts.
 */
#include "engine/sdk/AdOverlay.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/render/SpriteResolver.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIImage.h"

#include <algorithm>
#include <cmath>

namespace Engine {

namespace {

// The backdrop lets the game show through a little, as a reminder that the advert sits over it.
const Color Backdrop = Color::FromBytes(0x10, 0x14, 0x24, 0xD8);
const Color Card = Color::FromBytes(0xEE, 0xF4, 0xFC);
const Color CardArt = Color::FromBytes(0x46, 0x6A, 0xB8);
const Color Heading = Color::White();
const Color CardHeading = Color::FromBytes(0x1E, 0x2A, 0x4A);
const Color Muted = Color::FromBytes(0x5A, 0x66, 0x80);
const Color Highlight = Color::FromBytes(0xD8, 0x6A, 0x0C);
const Color Action = Color::FromBytes(0x3C, 0xB0, 0x4A);
const Color CloseGrey = Color::FromBytes(0x60, 0x66, 0x78);

// A handle rather than a plain pointer: once the overlay has been destroyed it yields null, and
// Instance then builds a new one.
Handle<AdOverlay>& Stored()
{
    static Handle<AdOverlay> overlay;
    return overlay;
}

// The sprite from the "ui" atlas, or null when no resolver has it (plain colours are drawn instead).
std::shared_ptr<Sprite> UiSprite(const std::string& name)
{
    if (!SpriteResolver::IsSet()) {
        return nullptr;
    }
    // A failed lookup counts as a missing sprite, so the advert still comes up.
    try {
        return SpriteResolver::Resolve("ui/" + name);
    } catch (const std::exception&) {
        return nullptr;
    }
}

// Where both anchors coincide, `size` is the element's own size; where they span the parent, it is
// added to that span, so a width of -80 leaves 40 units free on either side.
GameObject& Element(const std::string& name, Transform& parent, Vector2 anchorMin, Vector2 anchorMax, Vector2 position,
                    Vector2 size)
{
    GameObject& go = GameObject::Create<RectTransform>(name, &parent);
    RectTransform::Of(go)->SetPlacement(anchorMin, anchorMax, position, size);
    return go;
}

// `color` is only the fallback: when the sprite is found the function returns before setting it. A
// sliced sprite fills the whole rectangle, any other keeps its proportions.
UIImage& Fill(GameObject& go, Color color, const std::string& spriteName = {}, bool sliced = false)
{
    auto& image = go.AddComponent<UIImage>();
    if (!spriteName.empty()) {
        if (auto sprite = UiSprite(spriteName)) {
            image.SetSprite(std::move(sprite));
            image.SetType(sliced ? ImageType::Sliced : ImageType::Simple);
            image.SetPreserveAspect(!sliced);
            return image;
        }
    }
    image.SetColor(color);
    return image;
}

Text& Label(GameObject& go, std::string text, int size, Color color, bool bold = false)
{
    auto& label = go.AddComponent<Text>();
    label.SetText(std::move(text));
    label.SetFontSize(size);
    label.SetColor(color);
    label.SetAlignment(TextAnchor::MiddleCenter);
    label.SetFontStyle(bold ? FontStyle::Bold : FontStyle::Normal);
    // Text lets touches through, so a tap on a button's caption reaches the image behind it.
    label.SetRaycastTarget(false);
    return label;
}

// Rounds up, so 4.2 seconds left reads as 5 and the text shows 1 until the time has run out; a
// negative rest is held at 0.
std::string CountdownText(double remaining)
{
    return "Reward in " + std::to_string(static_cast<int>(std::ceil(std::max(0.0, remaining)))) + " s";
}

} // namespace

AdOverlay* AdOverlay::Existing()
{
    return Stored().Get();
}

AdOverlay& AdOverlay::Instance()
{
    if (AdOverlay* overlay = Existing()) {
        return *overlay;
    }
    GameObject& root = GameObject::Create<RectTransform>("AdOverlay");
    root.AddComponent<Canvas>().SetSortingOrder(OverlaySortingOrder);
    SceneManager::DontDestroyOnLoad(root);
    auto& overlay = root.AddComponent<AdOverlay>();
    Stored() = Handle<AdOverlay>(overlay);
    return overlay;
}

AdOverlay::PanelId AdOverlay::Present(FullScreenAdView view)
{
    AdOverlay& overlay = Instance();
    Panel panel;
    // Ids start at 1, which leaves 0 free for callers to mean "no panel".
    panel.id = overlay.nextId++;
    panel.remaining = view.countdownSeconds;
    panel.counting = view.countdownSeconds > 0;
    panel.view = std::move(view);
    // Building comes before the push because it fills in the panel's root and countdown handles,
    // which then move into the vector with it. The button listeners capture the id and not this
    // local panel.
    overlay.BuildPanel(panel);
    PanelId id = panel.id;
    overlay.panels.push_back(std::move(panel));
    // The banner stays under every full-screen advert.
    if (GameObject* strip = overlay.banner.Get()) {
        strip->transform().SetAsFirstSibling();
    }
    return id;
}

// Offsets run upwards in y, so children anchored to an upper edge use negative values: the title's
// centre lies 110 units below the top of the card.
void AdOverlay::BuildPanel(Panel& panel)
{
    Transform& parent = transform();
    GameObject& root = Element("FullScreenAd", parent, {0, 0}, {1, 1}, {}, {});
    Fill(root, Backdrop); // takes every touch, so nothing under the advert is hit
    panel.root = root;

    GameObject& card = Element("Card", root.transform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0, -20}, {900, 1280});
    Fill(card, Card, "panel_blue", true);
    Label(Element("Title", card.transform(), {0, 1}, {1, 1}, {0, -110}, {-80, 110}), panel.view.title, 72, CardHeading,
          true);
    Label(Element("Sponsored", card.transform(), {0, 1}, {1, 1}, {0, -200}, {-80, 60}), "Stand-in advert", 38, Muted);
    GameObject& art = Element("Art", card.transform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 90}, {700, 520});
    Fill(art, CardArt);
    Label(Element("AdBadge", art.transform(), {0, 0}, {1, 1}, {}, {}), "AD", 180, Color(1, 1, 1, 0.85f), true);
    Label(Element("Detail", card.transform(), {0, 0}, {1, 0}, {0, 400}, {-80, 60}), panel.view.detail, 34, Muted);
    if (panel.counting) {
        panel.countdown = Label(Element("Countdown", card.transform(), {0, 0}, {1, 0}, {0, 320}, {-80, 80}),
                                CountdownText(panel.remaining), 52, Highlight, true);
    }

    PanelId id = panel.id;
    GameObject& learn = Element("LearnMore", card.transform(), {0.5f, 0}, {0.5f, 0}, {0, 170}, {560, 150});
    Fill(learn, Action, "btn_green", true);
    Label(Element("Label", learn.transform(), {0, 0}, {1, 1}, {0, 6}, {}), "Learn more", 56, Heading, true);
    learn.AddComponent<Button>().OnClick().AddListener(
        [this, id] {
            // Looks the panel up at the time of the tap; if it has gone by then, nothing happens.
            for (Panel& p : panels) {
                if (p.id == id && p.view.onClick) {
                    // Calls a copy, since the action may close this panel and so destroy the
                    // stored function while it runs. Returning straight afterwards avoids walking
                    // a vector the action may have changed.
                    auto click = p.view.onClick;
                    click();
                    return;
                }
            }
        },
        Token());

    GameObject& close = Element("CloseButton", root.transform(), {1, 1}, {1, 1}, {-100, -100}, {140, 140});
    UIImage& closeImage = Fill(close, CloseGrey, "btn_close");
    // The sprite brings its own cross; the letter is added only to the plain coloured square.
    if (closeImage.GetSprite() == nullptr) {
        Label(Element("X", close.transform(), {0, 0}, {1, 1}, {}, {}), "X", 80, Heading, true);
    }
    close.AddComponent<Button>().OnClick().AddListener([this, id] { Close(id, true); }, Token());
}

// Goes through Existing, so dismissing never creates an overlay.
void AdOverlay::Dismiss(PanelId id)
{
    if (AdOverlay* overlay = Existing()) {
        overlay->Close(id, false);
    }
}

// An id that is no longer listed is ignored, so closing the same panel twice runs its close action
// at most once.
void AdOverlay::Close(PanelId id, bool runCloseAction)
{
    auto it = std::find_if(panels.begin(), panels.end(), [id](const Panel& p) { return p.id == id; });
    if (it == panels.end()) {
        return;
    }
    // Taken out first because the erase below destroys the view. It runs last, when `it` is no
    // longer needed, so it can present another advert.
    std::function<void()> onClose = runCloseAction ? std::move(it->view.onClose) : nullptr;
    if (GameObject* root = it->root.Get()) {
        Destroy(root);
    }
    panels.erase(it);
    if (onClose) {
        onClose();
    }
}

bool AdOverlay::IsPresenting()
{
    return PanelCount() > 0;
}

int AdOverlay::PanelCount()
{
    AdOverlay* overlay = Existing();
    return overlay == nullptr ? 0 : static_cast<int>(overlay->panels.size());
}

std::string AdOverlay::TopTitle()
{
    AdOverlay* overlay = Existing();
    Panel* top = overlay == nullptr ? nullptr : overlay->Top();
    return top == nullptr ? std::string() : top->view.title;
}

// The pointer holds only until `panels` next changes.
AdOverlay::Panel* AdOverlay::Top()
{
    return panels.empty() ? nullptr : &panels.back();
}

void AdOverlay::ShowBanner(const std::string& text, Color background)
{
    AdOverlay& overlay = Instance();
    if (GameObject* old = overlay.banner.Get()) {
        Destroy(old);
    }
    // Placed by its centre: half of the 160 height above the bottom edge makes the strip cover 0
    // to 160.
    GameObject& strip =
        Element("Banner", overlay.transform(), {0, 0}, {1, 0}, {0, BannerHeight / 2}, {0, BannerHeight});
    Fill(strip, background);
    // 40 narrower and 30 lower than the strip, so the background shows as a border of 20 at the
    // sides and 15 above and below.
    GameObject& inner = Element("Content", strip.transform(), {0, 0}, {1, 1}, {}, {-40, -30});
    Fill(inner, CardArt);
    Label(Element("Label", inner.transform(), {0, 0}, {1, 1}, {}, {}), text, 44, Heading, true);
    strip.transform().SetAsFirstSibling();
    overlay.banner = strip;
}

void AdOverlay::HideBanner()
{
    if (AdOverlay* overlay = Existing()) {
        if (GameObject* strip = overlay->banner.Get()) {
            Destroy(strip);
        }
        // Clears the handle at once instead of relying on when Destroy takes the object away.
        overlay->banner.Reset();
    }
}

bool AdOverlay::IsBannerShowing()
{
    AdOverlay* overlay = Existing();
    return overlay != nullptr && overlay->banner.IsAlive();
}

bool AdOverlay::PressClose()
{
    AdOverlay* overlay = Existing();
    Panel* top = overlay == nullptr ? nullptr : overlay->Top();
    if (top == nullptr) {
        return false;
    }
    overlay->Close(top->id, true);
    return true;
}

// True means that a panel was there, even if it has no click action.
bool AdOverlay::PressLearnMore()
{
    AdOverlay* overlay = Existing();
    Panel* top = overlay == nullptr ? nullptr : overlay->Top();
    if (top == nullptr) {
        return false;
    }
    if (top->view.onClick) {
        auto click = top->view.onClick;
        click();
    }
    return true;
}

std::optional<Vector2> AdOverlay::CloseButtonScreenPosition()
{
    AdOverlay* overlay = Existing();
    Panel* top = overlay == nullptr ? nullptr : overlay->Top();
    GameObject* root = top == nullptr ? nullptr : top->root.Get();
    // Found by the name BuildPanel gives the button; the two must stay the same.
    Transform* close = root == nullptr ? nullptr : root->transform().Find("CloseButton");
    RectTransform* rect = close == nullptr ? nullptr : RectTransform::Of(close->gameObject());
    if (rect == nullptr) {
        return std::nullopt;
    }
    Rect bounds = RectTransformUtility::ScreenBounds(*rect);
    return Vector2{bounds.x + bounds.width / 2, bounds.y + bounds.height / 2};
}

// Works in two passes: the first counts down and collects the ids that reached zero, the second
// runs their callbacks. Unscaled time keeps the countdown in real seconds whatever the game's time
// scale.
void AdOverlay::Update()
{
    double delta = Time::UnscaledDeltaTime();
    // Rewards may show or close adverts: walk by id, not by position.
    std::vector<PanelId> due;
    for (Panel& panel : panels) {
        if (!panel.counting) {
            continue;
        }
        panel.remaining -= delta;
        Text* label = panel.countdown.Get();
        if (panel.remaining <= 0) {
            // Cleared before the callback runs, so the reward is reported once: 0.01 left minus a
            // 0.016 frame gives -0.006, and later frames skip the panel.
            panel.counting = false;
            if (label != nullptr) {
                label->SetText(panel.view.rewardText);
            }
            due.push_back(panel.id);
        } else if (label != nullptr) {
            label->SetText(CountdownText(panel.remaining));
        }
    }
    // Each id is looked up afresh, so a panel closed by an earlier callback is passed over.
    for (PanelId id : due) {
        for (Panel& panel : panels) {
            if (panel.id == id && panel.view.onCountdownEnd) {
                // Copied because the callback may remove its own panel; the break then leaves the
                // possibly changed vector alone.
                auto end = panel.view.onCountdownEnd;
                end();
                break;
            }
        }
    }
}

void AdOverlay::OnDestroy()
{
    // Drops the views and their callbacks without running any close action.
    panels.clear();
}

} // namespace Engine
