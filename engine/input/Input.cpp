/*
 * Turns SDL events, direct calls and script entries into a per-frame snapshot of touches, buttons,
 * keys and pointer position. All sources append to one queue in a single static state. RunStep,
 * registered with the main FrameLoop for the input phase, clears the last frame's flags, applies
 * the queue in order through Apply and rebuilds the touch list. The getters read that state, so a
 * queued event stays invisible to them until the next step has run.
 */
#include "engine/input/Input.h"

#include "engine/async/FrameLoop.h"
#include "engine/core/Exceptions.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/input/InputScript.h"

#include <SDL_events.h>
#include <SDL_touch.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <set>

namespace Engine {

namespace {

constexpr int ButtonCount = 3;

// Where a contact comes from; together with `key` it names the contact.
enum class Source { Mouse, Finger, Scripted };

// The source is part of the identity, so the mouse and scripted finger 0, both with key 0, stay
// two separate contacts.
struct ContactKey {
    Source source = Source::Mouse;
    int64_t key = 0;
    bool operator==(const ContactKey&) const = default;
};

// An ended contact stays in the list until the next step begins, so that it is reported once as
// Ended. FindContact skips it meanwhile, and a new down with the same id adds a second entry.
struct Contact {
    ContactKey id;
    int fingerId = 0;
    Vector2 position;
    Vector2 frameStart; // position when the frame began
    bool began = false;
    bool moved = false;
    bool ended = false;
};

struct Event {
    enum class Kind { ContactDown, ContactMove, ContactUp, Hover, ButtonDown, ButtonUp, KeyDown, KeyUp };
    Kind kind = Kind::Hover;
    ContactKey contact;
    Vector2 position;
    int button = 0;
    int key = 0;
    bool press = false; // a key press that releases itself in the next step
};

// `applied` runs parallel to the script's entries and `remaining` counts its false values. Entries
// need not be sorted by time, because each step scans the list for what is due.
struct ScriptPlayback {
    InputScript script;
    std::vector<bool> applied;
    size_t remaining = 0;
    bool started = false;
    int64_t frame = 0; // frames since the script's first frame
    double startTime = 0;
};

struct InputState {
    std::vector<Event> queue;
    std::vector<Contact> contacts;
    std::vector<Touch> touches;
    // Drives button 0 and the pointer while set. Lifting it does not promote another finger that
    // is still down.
    std::optional<ContactKey> primary;
    std::array<bool, ButtonCount> held{};
    // Kept apart from `held` so that a click pressed and released between two steps still shows:
    // `held` is false again, but `down` and `up` are both set.
    std::array<bool, ButtonCount> down{};
    std::array<bool, ButtonCount> up{};
    std::set<int> keysHeld;
    std::set<int> keysDown;
    std::set<int> keysUp;
    std::vector<int> keysToRelease; // presses applied in this step, released in the next
    Vector2 mousePosition;
    Input::ScreenMapping mapping;
    std::optional<ScriptPlayback> script;
    FrameLoop::Registration step;

    InputState()
    {
        // The loop is made first so that it outlives this state at exit.
        FrameLoop::Main();
    }
};

void RunStep();

// Registers RunStep again whenever the registration is no longer active, so getters and feeders
// need no setup call.
InputState& S()
{
    static InputState state;
    if (!state.step.IsActive()) {
        state.step = FrameLoop::Main().Add(FramePhase::Input, RunStep, Input::PhaseOrder);
    }
    return state;
}

Contact* FindContact(InputState& s, const ContactKey& id)
{
    for (auto& c : s.contacts) {
        if (c.id == id && !c.ended) {
            return &c;
        }
    }
    return nullptr;
}

// Ended contacts still count as users, since they are reported this frame. With numbers 0 and 2 in
// the list the result is 1.
int FreeFingerId(const InputState& s)
{
    for (int candidate = 0;; ++candidate) {
        bool used = std::any_of(s.contacts.begin(), s.contacts.end(),
                                [&](const Contact& c) { return c.fingerId == candidate; });
        if (!used) {
            return candidate;
        }
    }
}

void Apply(InputState& s, const Event& e)
{
    switch (e.kind) {
    case Event::Kind::ContactDown: {
        if (Contact* existing = FindContact(s, e.contact)) {
            // A second down for a contact that is down already moves it.
            existing->moved = existing->moved || existing->position != e.position;
            existing->position = e.position;
            break;
        }
        Contact c;
        c.id = e.contact;
        c.fingerId = FreeFingerId(s);
        c.position = e.position;
        c.frameStart = e.position;
        c.began = true;
        s.contacts.push_back(c);
        if (!s.primary) {
            s.primary = e.contact;
            s.held[0] = true;
            s.down[0] = true;
            s.mousePosition = e.position;
        }
        break;
    }
    case Event::Kind::ContactMove: {
        Contact* c = FindContact(s, e.contact);
        if (!c) {
            break;
        }
        if (c->position != e.position) {
            c->moved = true;
            c->position = e.position;
        }
        if (s.primary == e.contact) {
            s.mousePosition = e.position;
        }
        break;
    }
    case Event::Kind::ContactUp: {
        Contact* c = FindContact(s, e.contact);
        if (!c) {
            break;
        }
        // The up event carries its own position, so a lift away from the last move still counts
        // towards the frame's delta.
        if (c->position != e.position) {
            c->moved = true;
            c->position = e.position;
        }
        c->ended = true;
        if (s.primary == e.contact) {
            s.primary.reset();
            s.held[0] = false;
            s.up[0] = true;
            s.mousePosition = e.position;
        }
        break;
    }
    case Event::Kind::Hover:
        if (!s.primary) {
            s.mousePosition = e.position;
        }
        break;
    case Event::Kind::ButtonDown:
        // The index is not checked here: ProcessEvent queues button events with 1 or 2 alone, as
        // the left button goes through the contact kinds.
        if (!s.held[e.button]) {
            s.held[e.button] = true;
            s.down[e.button] = true;
        }
        break;
    case Event::Kind::ButtonUp:
        if (s.held[e.button]) {
            s.held[e.button] = false;
            s.up[e.button] = true;
        }
        break;
    case Event::Kind::KeyDown:
        if (s.keysHeld.insert(e.key).second) {
            s.keysDown.insert(e.key);
        }
        if (e.press) {
            s.keysToRelease.push_back(e.key);
        }
        break;
    case Event::Kind::KeyUp:
        if (s.keysHeld.erase(e.key) > 0) {
            s.keysUp.insert(e.key);
        }
        break;
    }
}

// Compares with <= so that an entry falling between two steps still applies: at 60 steps a second,
// one for 0.02 s is not due at 0.0167 and applies at 0.0333.
bool IsDue(const ScriptPlayback& p, const InputScript::Entry& entry, double elapsed)
{
    if (entry.frame) {
        return *entry.frame <= p.frame;
    }
    // A small tolerance keeps "time": 1.5 in frame 90 of 1/60 s frames.
    return *entry.time <= elapsed + 1e-9;
}

// Appends due entries behind whatever is already queued, so real events of the same frame come
// first. The first call fixes frame 0 and the start time, hence an entry for frame 0 or time 0
// applies in that very step. The script is dropped once its last entry is queued, and
// IsScriptPlaying turns false.
void QueueScriptEntries(InputState& s)
{
    ScriptPlayback& p = *s.script;
    if (!p.started) {
        p.started = true;
        p.frame = 0;
        p.startTime = Time::GameTime();
    } else {
        ++p.frame;
    }
    double elapsed = Time::GameTime() - p.startTime;
    const auto& entries = p.script.Entries();
    for (size_t i = 0; i < entries.size() && p.remaining > 0; ++i) {
        if (p.applied[i] || !IsDue(p, entries[i], elapsed)) {
            continue;
        }
        p.applied[i] = true;
        --p.remaining;
        const InputScript::Entry& entry = entries[i];
        ContactKey contact{Source::Scripted, entry.finger};
        switch (entry.type) {
        case InputScript::EventType::Down:
            s.queue.push_back({Event::Kind::ContactDown, contact, entry.position});
            break;
        case InputScript::EventType::Move:
        case InputScript::EventType::Up: {
            // A down queued earlier in this step has not been applied yet, so the queue is
            // searched as well as the contacts. The result decides the warning alone: the event is
            // queued either way, and Apply ignores it if no contact matches.
            bool known =
                FindContact(s, contact) != nullptr || std::any_of(s.queue.begin(), s.queue.end(), [&](const Event& e) {
                    return e.kind == Event::Kind::ContactDown && e.contact == contact;
                });
            if (!known) {
                Log::Warning("Input script '" + p.script.SourceName() + "' entry " + std::to_string(entry.index) +
                             ": finger " + std::to_string(entry.finger) + " is not down; the event does nothing");
            }
            auto kind = entry.type == InputScript::EventType::Move ? Event::Kind::ContactMove : Event::Kind::ContactUp;
            s.queue.push_back({kind, contact, entry.position});
            break;
        }
        case InputScript::EventType::Back:
            s.queue.push_back({Event::Kind::KeyDown, {}, {}, 0, static_cast<int>(KeyCode::Escape), true});
            break;
        }
    }
    if (p.remaining == 0) {
        s.script.reset();
    }
}

void RunStep()
{
    InputState& s = S();

    // Turn the previous frame over.
    std::erase_if(s.contacts, [](const Contact& c) { return c.ended; });
    for (auto& c : s.contacts) {
        c.began = false;
        c.moved = false;
        c.frameStart = c.position;
    }
    s.down.fill(false);
    s.up.fill(false);
    s.keysDown.clear();
    s.keysUp.clear();

    // Presses end one frame after they began, before this frame's events.
    std::vector<Event> releases;
    for (int key : s.keysToRelease) {
        releases.push_back({Event::Kind::KeyUp, {}, {}, 0, key});
    }
    s.keysToRelease.clear();
    // Releases go in front of newer events. If Escape was pressed in the last step and again now,
    // KeyUp then KeyDown apply, and the key reads up, down and held in this frame. In the other
    // order the second press would be lost, because the key would still count as held.
    s.queue.insert(s.queue.begin(), releases.begin(), releases.end());

    if (s.script) {
        QueueScriptEntries(s);
    }

    // Applying may not queue more; take the queue first all the same.
    std::vector<Event> events;
    events.swap(s.queue);
    for (const Event& e : events) {
        Apply(s, e);
    }

    s.touches.clear();
    for (const auto& c : s.contacts) {
        Touch t;
        t.fingerId = c.fingerId;
        t.position = c.position;
        // A contact that began this frame has no earlier position to measure from. One at x 500
        // when the frame began that moves to 510 and then 530 gets a delta of 30.
        t.deltaPosition = c.began ? Vector2{} : c.position - c.frameStart;
        // Ended wins over Began: a tap shorter than a frame appears once, as Ended with a zero
        // delta, and does not show up as Began.
        t.phase = c.ended ? TouchPhase::Ended
                          : (c.began ? TouchPhase::Began : (c.moved ? TouchPhase::Moved : TouchPhase::Stationary));
        s.touches.push_back(t);
    }
}

bool ValidButton(int button)
{
    return button >= 0 && button < ButtonCount;
}

// Returns 0 for keys without a code from 1 to 127, and the caller drops those. SDL gives keys that
// have no character, such as the arrows, codes with a high bit set, so they fall out here.
int KeyFromSdl(const SDL_KeyboardEvent& key)
{
    if (key.keysym.scancode == SDL_SCANCODE_AC_BACK) {
        return static_cast<int>(KeyCode::Escape);
    }
    SDL_Keycode sym = key.keysym.sym;
    if (sym > 0 && sym < 128) {
        return static_cast<int>(sym);
    }
    return 0;
}

// SDL counts left, middle, right, whereas here right comes before middle. Extra buttons give -1,
// which the caller ignores.
int ButtonFromSdl(uint8_t sdlButton)
{
    switch (sdlButton) {
    case SDL_BUTTON_LEFT:
        return 0;
    case SDL_BUTTON_RIGHT:
        return 1;
    case SDL_BUTTON_MIDDLE:
        return 2;
    default:
        return -1;
    }
}

} // namespace

int Input::TouchCount()
{
    return static_cast<int>(S().touches.size());
}

// The reference is to the live list that RunStep refills, so copy it to keep one frame's touches.
const std::vector<Touch>& Input::Touches()
{
    return S().touches;
}

Touch Input::GetTouch(int index)
{
    const auto& touches = S().touches;
    if (index < 0 || index >= static_cast<int>(touches.size())) {
        throw ArgumentOutOfRangeException("index", "Touch index " + std::to_string(index) + " is outside [0, " +
                                                       std::to_string(touches.size()) + ")");
    }
    return touches[static_cast<size_t>(index)];
}

Vector2 Input::MousePosition()
{
    return S().mousePosition;
}

bool Input::GetMouseButton(int button)
{
    return ValidButton(button) && S().held[button];
}
bool Input::GetMouseButtonDown(int button)
{
    return ValidButton(button) && S().down[button];
}
bool Input::GetMouseButtonUp(int button)
{
    return ValidButton(button) && S().up[button];
}

bool Input::GetKey(KeyCode key)
{
    return S().keysHeld.contains(static_cast<int>(key));
}
bool Input::GetKeyDown(KeyCode key)
{
    return S().keysDown.contains(static_cast<int>(key));
}
bool Input::GetKeyUp(KeyCode key)
{
    return S().keysUp.contains(static_cast<int>(key));
}

// Positions are mapped on arrival, so a mapping set later does not shift events that are already
// queued.
void Input::ProcessEvent(const SDL_Event& event)
{
    InputState& s = S();
    switch (event.type) {
    case SDL_MOUSEMOTION: {
        // Touch screens also send mouse events for the first finger; the finger
        // events already stand for it.
        if (event.motion.which == SDL_TOUCH_MOUSEID) {
            return;
        }
        Vector2 p = WindowToLogical({static_cast<float>(event.motion.x), static_cast<float>(event.motion.y)});
        // A move of a contact that is not down does nothing, so the left button's
        // drag and plain hovering can both be queued.
        if ((event.motion.state & SDL_BUTTON_LMASK) != 0) {
            s.queue.push_back({Event::Kind::ContactMove, ContactKey{Source::Mouse, 0}, p});
        }
        s.queue.push_back({Event::Kind::Hover, {}, p});
        return;
    }
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
        if (event.button.which == SDL_TOUCH_MOUSEID) {
            return;
        }
        int button = ButtonFromSdl(event.button.button);
        if (button < 0) {
            return;
        }
        Vector2 p = WindowToLogical({static_cast<float>(event.button.x), static_cast<float>(event.button.y)});
        bool isDown = event.type == SDL_MOUSEBUTTONDOWN;
        if (button == 0) {
            s.queue.push_back(
                {isDown ? Event::Kind::ContactDown : Event::Kind::ContactUp, ContactKey{Source::Mouse, 0}, p});
        } else {
            // Apply reads no position from button events, so a Hover goes ahead to bring the
            // pointer up to date for the click.
            s.queue.push_back({Event::Kind::Hover, {}, p});
            s.queue.push_back({isDown ? Event::Kind::ButtonDown : Event::Kind::ButtonUp, {}, p, button});
        }
        return;
    }
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
        // Touch events that SDL makes up from the mouse: the mouse is read as such.
        if (event.tfinger.touchId == SDL_MOUSE_TOUCHID) {
            return;
        }
        const ScreenMapping& m = s.mapping;
        // SDL gives finger positions as fractions of the window, so they are scaled to window
        // units first: 0.5 of a 1080 wide window is 540, which is then mapped like a mouse point.
        Vector2 p = WindowToLogical({event.tfinger.x * m.windowSize.x, event.tfinger.y * m.windowSize.y});
        // SDL's finger ids are unique per device; fold the device in.
        ContactKey finger{Source::Finger, static_cast<int64_t>(event.tfinger.fingerId) ^
                                              (static_cast<int64_t>(event.tfinger.touchId) << 32)};
        Event::Kind kind = event.type == SDL_FINGERDOWN ? Event::Kind::ContactDown
                           : event.type == SDL_FINGERUP ? Event::Kind::ContactUp
                                                        : Event::Kind::ContactMove;
        s.queue.push_back({kind, finger, p});
        return;
    }
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
        if (event.key.repeat != 0) {
            return;
        }
        int key = KeyFromSdl(event.key);
        if (key == 0) {
            return;
        }
        s.queue.push_back({event.type == SDL_KEYDOWN ? Event::Kind::KeyDown : Event::Kind::KeyUp, {}, {}, 0, key});
        return;
    }
    default:
        return;
    }
}

void Input::SetScreenMapping(const ScreenMapping& mapping)
{
    // Written as !(scale > 0) so that NaN fails too. WindowToLogical divides by the scale, so zero
    // must not get through. A rejected mapping leaves the old one in place.
    if (!(mapping.scale > 0) || !std::isfinite(mapping.scale) || !mapping.viewportOrigin.IsFinite() ||
        !mapping.windowSize.IsFinite() || mapping.windowSize.x <= 0 || mapping.windowSize.y <= 0) {
        throw ArgumentException("Input::SetScreenMapping needs a positive window size and scale");
    }
    S().mapping = mapping;
}

Input::ScreenMapping Input::GetScreenMapping()
{
    return S().mapping;
}

// With origin (100, 0) and scale 0.5, window point (370, 480) gives (540, 960). Nothing is
// clamped, so a point outside the viewport can come out negative or beyond the logical size.
Vector2 Input::WindowToLogical(Vector2 windowPoint)
{
    const ScreenMapping& m = S().mapping;
    return (windowPoint - m.viewportOrigin) / m.scale;
}

// The count is taken before the script is moved from. Frame and time zero are fixed by the next
// step, not by this call. An empty script stops whatever was playing.
void Input::PlayScript(InputScript script)
{
    InputState& s = S();
    ScriptPlayback p;
    p.remaining = script.Entries().size();
    p.applied.assign(p.remaining, false);
    p.script = std::move(script);
    if (p.remaining == 0) {
        s.script.reset();
        return;
    }
    s.script = std::move(p);
}

// Contacts the script has put down stay down, as no up event is queued for them.
void Input::StopScript()
{
    S().script.reset();
}

bool Input::IsScriptPlaying()
{
    return S().script.has_value();
}

void Input::Install()
{
    S();
}

// Held buttons and keys vanish without raising their up flags. The frame step stays registered.
void Input::ResetForTests()
{
    InputState& s = S();
    s.queue.clear();
    s.contacts.clear();
    s.touches.clear();
    s.primary.reset();
    s.held.fill(false);
    s.down.fill(false);
    s.up.fill(false);
    s.keysHeld.clear();
    s.keysDown.clear();
    s.keysUp.clear();
    s.keysToRelease.clear();
    s.mousePosition = {};
    s.mapping = ScreenMapping{};
    s.script.reset();
}

// Shares the Scripted source with a playing script, so the same finger number names the same
// contact in both.
void Input::QueueFingerDown(int finger, Vector2 position)
{
    S().queue.push_back({Event::Kind::ContactDown, ContactKey{Source::Scripted, finger}, position});
}

void Input::QueueFingerMove(int finger, Vector2 position)
{
    S().queue.push_back({Event::Kind::ContactMove, ContactKey{Source::Scripted, finger}, position});
}

void Input::QueueFingerUp(int finger, Vector2 position)
{
    S().queue.push_back({Event::Kind::ContactUp, ContactKey{Source::Scripted, finger}, position});
}

void Input::QueueKeyPress(KeyCode key)
{
    S().queue.push_back({Event::Kind::KeyDown, {}, {}, 0, static_cast<int>(key), true});
}

} // namespace Engine
