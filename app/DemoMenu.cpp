/*
 * Assembles a HUD strip and a pop-up panel from view templates and connects their widgets to the
 * toy. The component sits on the HUD object; the panel is a separate view under the same root, and
 * one PlayableDirector on it is given the intro or the outro in turn. The closing flag gives the
 * director's stop its meaning: only a stop that arrives while it is set hides the panel. The toy's
 * events drive the ribbon, so a restart from either view resets it the same way.
 */
#include "app/DemoMenu.h"

#include "app/DemoToy.h"
#include "engine/assets/AssetSystem.h"
#include "engine/assets/TextAsset.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/Music.h"
#include "engine/core/Exceptions.h"
#include "engine/core/Log.h"
#include "engine/render/SpriteResolver.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/ObjectTemplate.h"
#include "engine/timeline/PlayableDirector.h"
#include "engine/timeline/TimelineResolver.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIImage.h"
#include "engine/ui/ViewTemplate.h"

#include <string>

namespace Lanternfall::App {

using namespace Engine;

namespace {

// View templates are text entries of the catalog, read here as views.
std::shared_ptr<const ObjectTemplate> LoadView(AssetSystem& assets, const std::string& key)
{
    auto handle = assets.LoadAssetAsync<TextAsset>(key);
    auto text = handle.WaitForCompletion();
    if (!text) {
        throw InvalidOperationException("The demo needs the view '" + key + "': " + handle.ExceptionMessage());
    }
    return ViewTemplate::Parse(text->text, assets.Catalog().Find(key)->path);
}

// The path may go through several levels, as in "Panel/PlayButton". Callers get a reference and
// need no null check, because a view that lacks the object throws here.
GameObject& RequireObject(GameObject& view, const char* path)
{
    Transform* found = view.transform().Find(path);
    if (found == nullptr) {
        throw InvalidOperationException("The demo view '" + view.Name() + "' has no \"" + path + "\"");
    }
    return found->gameObject();
}

// A round close button in the panel's top-right corner.
GameObject& AddCloseButton(Transform& panel)
{
    GameObject& button = GameObject::Create<RectTransform>("CloseButton", &panel);
    auto* rect = RectTransform::Of(button);
    // Both anchors meet in the parent's top-right corner, so the size delta below is the button's
    // full size and the position is an offset of 40 left and 40 down from that corner.
    rect->SetAnchors({1, 1}, {1, 1});
    rect->SetAnchoredPosition({-40, -40});
    rect->SetSizeDelta({130, 130});
    auto& image = button.AddComponent<UIImage>();
    image.SetSprite(SpriteResolver::Resolve("ui/btn_close"));
    image.SetPreserveAspect(true);
    button.AddComponent<Button>().SetPressScale(0.92f);
    return button;
}

// A caption over the volume slider, which the view leaves unlabelled.
void AddCaption(Transform& slider, std::string caption)
{
    GameObject& label = GameObject::Create<RectTransform>("Caption", &slider);
    auto* rect = RectTransform::Of(label);
    // The anchors span the slider's top edge, so a width delta of 0 means as wide as the slider.
    // The pivot at the bottom centre makes the caption stand 8 above that edge.
    rect->SetAnchors({0, 1}, {1, 1});
    rect->SetPivot({0.5f, 0});
    rect->SetAnchoredPosition({0, 8});
    rect->SetSizeDelta({0, 56});
    auto& text = label.AddComponent<Text>();
    text.SetText(std::move(caption));
    text.SetFontSize(38);
    text.SetAlignment(TextAnchor::MiddleCenter);
    text.SetColor(Color::FromBytes(0x7A, 0x3E, 0x12));
    text.SetRaycastTarget(false);
}

} // namespace

DemoMenu& DemoMenu::Create(AssetSystem& assets, RectTransform& root, DemoToy& toy)
{
    GameObject& hud = Instantiate(*LoadView(assets, "demo_hud"), &root);
    GameObject& view = Instantiate(*LoadView(assets, "DemoPanel"), &root);
    auto& menu = hud.AddComponent<DemoMenu>();
    // The toy has to be set before WireHud, which subscribes to its events straight away.
    menu.toy = toy;
    menu.intro = TimelineResolver::Resolve("ViewIntro");
    menu.outro = TimelineResolver::Resolve("ViewOutro");
    auto sound = assets.LoadAssetAsync<AudioClip>("click_button");
    menu.click = sound.WaitForCompletion();
    // Unlike a missing view, a missing sound is not fatal: OnButton's listeners test the clip and
    // run their action silently without it.
    if (!menu.click) {
        Log::Warning("[Demo] No click sound: " + sound.ExceptionMessage());
    }
    hud.AddComponent<AudioSource>().SetPlayOnAwake(false);
    menu.WireHud(hud);
    menu.WirePanel(view);
    return menu;
}

void DemoMenu::OpenPanel()
{
    GameObject* view = panel.Get();
    if (view == nullptr || IsPanelOpen()) {
        return;
    }
    // Cleared before the asset swap, so that opening the menu during the outro does not let the
    // outro's stop hide the panel again.
    closing = false;
    view->SetActive(true);
    director->SetPlayableAsset(intro);
    director->Play();
    Log::Message("[Demo] Menu opened");
}

// Only starts the outro; the Stopped listener in WirePanel hides the panel when it ends. A second
// call meanwhile returns early, because IsPanelOpen is already false, and so does not start the
// outro over.
void DemoMenu::ClosePanel()
{
    if (!IsPanelOpen()) {
        return;
    }
    director->SetPlayableAsset(outro);
    closing = true; // after the swap: it stops the intro, and that stop must not hide the panel
    director->Play();
}

bool DemoMenu::IsPanelOpen() const
{
    GameObject* view = panel.Get();
    return view != nullptr && view->ActiveSelf() && !closing;
}

// These callbacks capture this and are registered with the toy and the panel's director, which sit
// on other objects and may outlive the menu. The button and slider listeners are registered with
// Token() instead.
void DemoMenu::OnDestroy()
{
    completedConnection.Reset();
    restartedConnection.Reset();
    stoppedConnection.Reset();
}

void DemoMenu::WireHud(GameObject& hud)
{
    hint = RequireObject(hud, "Hint");
    complete = RequireObject(hud, "Complete");
    // The toy is looked up at each press, so the button does nothing once the toy is gone.
    OnButton(RequireObject(hud, "RestartButton"), [this] {
        if (DemoToy* t = toy.Get()) {
            t->Restart();
        }
    });
    OnButton(RequireObject(hud, "MenuButton"), [this] { OpenPanel(); });
    completedConnection = toy->Completed().Subscribe([this] { ShowComplete(true); });
    restartedConnection = toy->Restarted().Subscribe([this] { ShowComplete(false); });
}

void DemoMenu::WirePanel(GameObject& view)
{
    panel = view;
    GameObject& content = RequireObject(view, "Panel");
    OnButton(RequireObject(view, "Panel/PlayButton"), [this] {
        if (DemoToy* t = toy.Get()) {
            t->Restart();
        }
        ClosePanel();
    });
    OnButton(AddCloseButton(content.transform()), [this] { ClosePanel(); });

    GameObject& slider = RequireObject(view, "Panel/VolumeSlider");
    auto* volume = slider.GetComponent<Slider>();
    if (volume == nullptr) {
        throw InvalidOperationException("The demo panel's VolumeSlider has no Slider");
    }
    AddCaption(slider.transform(), "Music volume");
    // The listener below hears only later changes, so the slider's starting value is applied here.
    Music::SetVolume(volume->Value());
    volume->OnValueChanged().AddListener([](float value) { Music::SetVolume(value); }, Token());

    for (Transform* item : RequireObject(view, "Panel/List/Viewport/Content").transform().Children()) {
        // The name is copied into the listener, which then needs no reference to the item. Each
        // child of the list must have a Button, or OnButton throws.
        std::string name = item->gameObject().Name();
        OnButton(item->gameObject(), [name] { Log::Message("[Demo] Picked " + name + " from the list"); });
    }

    auto& timeline = view.AddComponent<PlayableDirector>();
    timeline.SetPlayOnAwake(false);
    // Bound once for both timelines, since they share this director: "Fade" acts on the whole view
    // and "Pop" on the panel inside it.
    timeline.SetGenericBinding("Fade", &view);
    timeline.SetGenericBinding("Pop", &content);
    stoppedConnection = timeline.Stopped().Subscribe([this](PlayableDirector&) {
        // A stop without the flag, such as the intro reaching its end, leaves the panel showing.
        if (closing) {
            closing = false;
            if (GameObject* p = panel.Get()) {
                p->SetActive(false);
            }
            Log::Message("[Demo] Menu closed");
        }
    });
    director = timeline;
    // Hidden directly rather than through ClosePanel, so no outro plays while the menu is being
    // built.
    view.SetActive(false);
}

void DemoMenu::OnButton(GameObject& button, std::function<void()> action)
{
    auto* widget = button.GetComponent<Button>();
    if (widget == nullptr) {
        throw InvalidOperationException("The demo's \"" + button.Name() + "\" has no Button");
    }
    widget->OnClick().AddListener(
        [this, action = std::move(action)] {
            if (click) {
                GetComponent<AudioSource>()->PlayOneShot(click);
            }
            action();
        },
        Token());
}

// The hint and the ribbon take turns. A running pop is killed first, so an old tween cannot go on
// scaling the ribbon; whatever scale it leaves is harmless, because each showing starts again from
// 0.6 and grows to 1, with OutBack overshooting slightly before it settles.
void DemoMenu::ShowComplete(bool shown)
{
    GameObject* ribbon = complete.Get();
    if (ribbon == nullptr) {
        return;
    }
    if (GameObject* h = hint.Get()) {
        h->SetActive(!shown);
    }
    ribbon->SetActive(shown);
    Tweens::Kill(ribbon->transform());
    if (shown) {
        ribbon->transform().SetLocalScale(Vector3(0.6f, 0.6f, 1));
        Tweens::Scale(ribbon->transform(), 1.0f, 0.35f).SetEase(Ease::OutBack);
    }
}

} // namespace Lanternfall::App
