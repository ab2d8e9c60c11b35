/*
 * Feeds the static Input state with hand-built SDL events or a JSON script, steps the main frame
 * loop and reads what that frame shows. The state is shared by the whole process, so the fixture
 * resets it before and after each test. Down and up flags and the Began and Ended phases belong to
 * single frames, so the number of Frame calls between an event and a check matters. Mouse and
 * fingers fill the same touch list, while button 0 and MousePosition follow one primary contact.
 * The InputScriptTest cases at the end check parsing and file loading without stepping a frame.
 */
#include "engine/input/Input.h"
#include "engine/async/FrameLoop.h"
#include "engine/core/Exceptions.h"
#include "engine/core/Log.h"
#include "engine/input/InputScript.h"

#include <SDL_events.h>
#include <SDL_touch.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>

using namespace Engine;

namespace {

class InputTest : public ::testing::Test {
protected:
    void SetUp() override { Input::ResetForTests(); }
    void TearDown() override { Input::ResetForTests(); }

    // Advances by a fixed step instead of the real clock, so a script reaches the same entry in
    // the same frame on each run.
    static void Frame(double dt = 1.0 / 60.0) { FrameLoop::Main().Step(dt); }

    // Positions are whole window pixels. An event from here stands for a real mouse unless the
    // test changes its "which" field.
    static SDL_Event MouseButton(bool down, int x, int y, uint8_t button = SDL_BUTTON_LEFT)
    {
        SDL_Event e{};
        e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
        e.button.button = button;
        e.button.x = x;
        e.button.y = y;
        return e;
    }
    // The state is the mask of buttons held during the motion; 0 means that the mouse only hovers.
    static SDL_Event MouseMotion(int x, int y, uint32_t state)
    {
        SDL_Event e{};
        e.type = SDL_MOUSEMOTION;
        e.motion.x = x;
        e.motion.y = y;
        e.motion.state = state;
        return e;
    }
    // Positions are fractions of the window from 0 to 1, as SDL gives them for fingers, and not
    // pixels as in the mouse helpers. The fixed default device keeps the fingers of a test on one
    // touch device.
    static SDL_Event Finger(uint32_t type, SDL_FingerID id, float x, float y, SDL_TouchID device = 7)
    {
        SDL_Event e{};
        e.type = type;
        e.tfinger.touchId = device;
        e.tfinger.fingerId = id;
        e.tfinger.x = x;
        e.tfinger.y = y;
        return e;
    }
    // A repeat other than 0 marks an event that comes from holding the key and not from a new
    // press.
    static SDL_Event Key(bool down, SDL_Keycode sym, SDL_Scancode code = SDL_SCANCODE_UNKNOWN, int repeat = 0)
    {
        SDL_Event e{};
        e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        e.key.keysym.sym = sym;
        e.key.keysym.scancode = code;
        e.key.repeat = static_cast<uint8_t>(repeat);
        return e;
    }
};

// What one frame showed of the primary pointer and the first touch.
struct Seen {
    bool down, held, up;
    int touchCount;
    // Means something only while touchCount is above 0; otherwise Sample leaves Began as a filler.
    TouchPhase phase;
    Vector2 position;
};

// Takes the whole picture right after a frame. The phase is read only when there is a touch, since
// GetTouch throws on an empty list.
Seen Sample()
{
    Seen s{Input::GetMouseButtonDown(0), Input::GetMouseButton(0), Input::GetMouseButtonUp(0),
           Input::TouchCount(),          TouchPhase::Began,        Input::MousePosition()};
    if (Input::TouchCount() > 0) {
        s.phase = Input::GetTouch(0).phase;
    }
    return s;
}

TEST_F(InputTest, ScriptedPathArrivesFrameByFrame)
{
    Input::PlayScript(InputScript::Parse(R"([
        {"frame": 2, "type": "down", "x": 540, "y": 1500},
        {"frame": 3, "type": "move", "x": 560, "y": 1480},
        {"frame": 4, "type": "move", "x": 600, "y": 1400},
        {"time": 0.1, "type": "up", "x": 600, "y": 1400}
    ])"));
    // Frames of 1/60 s: frame 6 is the first whose time since the start reaches 0.1 s.
    struct Expected {
        bool down, held, up;
        int touchCount;
        TouchPhase phase;
        Vector2 position;
    };
    // One row per frame, counted from 0. Frame 5 lies at 5/60 = 0.083 s, so the "up" entry is not
    // due yet and the finger shows as Stationary. In row 6 the finger is still listed, as Ended,
    // although the button is no longer held. Row 7 drops it but keeps the last position.
    const Expected expected[] = {
        {false, false, false, 0, TouchPhase::Began, {0, 0}},          // 0
        {false, false, false, 0, TouchPhase::Began, {0, 0}},          // 1
        {true, true, false, 1, TouchPhase::Began, {540, 1500}},       // 2
        {false, true, false, 1, TouchPhase::Moved, {560, 1480}},      // 3
        {false, true, false, 1, TouchPhase::Moved, {600, 1400}},      // 4
        {false, true, false, 1, TouchPhase::Stationary, {600, 1400}}, // 5
        {false, false, true, 1, TouchPhase::Ended, {600, 1400}},      // 6
        {false, false, false, 0, TouchPhase::Began, {600, 1400}},     // 7
    };
    for (int frame = 0; frame < static_cast<int>(std::size(expected)); ++frame) {
        SCOPED_TRACE("frame " + std::to_string(frame));
        // The step comes before the sample, so the first pass through the loop shows frame 0.
        Frame();
        Seen s = Sample();
        const Expected& e = expected[frame];
        EXPECT_EQ(s.down, e.down);
        EXPECT_EQ(s.held, e.held);
        EXPECT_EQ(s.up, e.up);
        // Ends the test on a wrong count, because the checks below read touch 0.
        ASSERT_EQ(s.touchCount, e.touchCount);
        if (e.touchCount > 0) {
            EXPECT_EQ(s.phase, e.phase);
            EXPECT_EQ(Input::GetTouch(0).position, e.position);
            EXPECT_EQ(Input::GetTouch(0).fingerId, 0);
        }
        EXPECT_EQ(s.position, e.position);
    }
}

TEST_F(InputTest, ScriptTimeIsGameTimeFromTheFirstFrame)
{
    // Mixes both ways of timing, and the entry listed first is the one due last.
    Input::PlayScript(InputScript::Parse(R"([{"time": 0.5, "type": "down", "x": 1, "y": 2},
                                             {"frame": 1, "type": "back"}])"));
    EXPECT_TRUE(Input::IsScriptPlaying());
    // Stays at -1 if the event is never seen, which fails the comparison after the loop.
    int downFrame = -1;
    int backFrame = -1;
    for (int frame = 0; frame < 10; ++frame) {
        Frame(0.1);
        if (Input::GetMouseButtonDown(0)) {
            downFrame = frame;
        }
        if (Input::GetBackKeyDown()) {
            backFrame = frame;
        }
    }
    // With steps of 0.1 s, 0.5 s is reached in frame 5. A clock that had already moved one step in
    // the first frame would give 4.
    EXPECT_EQ(downFrame, 5); // frame 0 is time 0
    EXPECT_EQ(backFrame, 1);
    // The last entry came due in frame 5, so the script has ended by itself.
    EXPECT_FALSE(Input::IsScriptPlaying());
}

TEST_F(InputTest, ScriptedSecondFingerKeepsThePrimaryPointer)
{
    // Entries that leave out "finger" belong to finger 0, which comes down first and is the
    // primary one.
    Input::PlayScript(InputScript::Parse(R"([
        {"frame": 0, "type": "down", "x": 100, "y": 100},
        {"frame": 1, "type": "down", "x": 900, "y": 900, "finger": 1},
        {"frame": 2, "type": "up", "x": 100, "y": 100},
        {"frame": 3, "type": "move", "x": 950, "y": 950, "finger": 1},
        {"frame": 4, "type": "up", "x": 950, "y": 950, "finger": 1}
    ])"));
    Frame();
    Frame();
    ASSERT_EQ(Input::TouchCount(), 2);
    EXPECT_EQ(Input::GetTouch(1).fingerId, 1);
    EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Began);
    // Finger 1 landed at (900, 900), but the pointer stays with the first finger.
    EXPECT_EQ(Input::MousePosition(), Vector2(100, 100));
    Frame(); // the first finger lifts: button 0 goes up though another finger stays
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    // The lifted finger is still listed during the frame in which it ends, so the count drops only
    // in the next one.
    EXPECT_EQ(Input::TouchCount(), 2);
    Frame(); // the second finger moves; it did not become the primary pointer
    ASSERT_EQ(Input::TouchCount(), 1);
    // Finger 1 has moved up to index 0 and kept its id, so an index does not identify a finger
    // across frames.
    EXPECT_EQ(Input::GetTouch(0).fingerId, 1);
    // From (900, 900) to (950, 950) since the frame before.
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, Vector2(50, 50));
    EXPECT_FALSE(Input::GetMouseButton(0));
    // The pointer rests where the primary finger lifted and does not jump to the finger that is
    // left.
    EXPECT_EQ(Input::MousePosition(), Vector2(100, 100));
    Frame();
    // Finger 1 was never the primary one, so its lift shows as a touch phase but not as a button
    // going up.
    EXPECT_FALSE(Input::GetMouseButtonUp(0));
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
}

TEST_F(InputTest, MouseStandsInForOneFinger)
{
    Frame();
    Input::ProcessEvent(MouseMotion(10, 20, 0));
    Frame();
    EXPECT_EQ(Input::TouchCount(), 0) << "hovering is no touch";
    EXPECT_EQ(Input::MousePosition(), Vector2(10, 20));

    Input::ProcessEvent(MouseButton(true, 300, 400));
    Frame();
    EXPECT_EQ(Input::TouchCount(), 1);
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);

    // The mask says that the left button is held, which fits a drag and not the hovering above.
    Input::ProcessEvent(MouseMotion(320, 380, SDL_BUTTON_LMASK));
    Frame();
    EXPECT_EQ(Input::TouchCount(), 1);
    EXPECT_FALSE(Input::GetMouseButtonDown(0));
    EXPECT_TRUE(Input::GetMouseButton(0));
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
    EXPECT_EQ(Input::MousePosition(), Vector2(320, 380));

    Input::ProcessEvent(MouseButton(false, 320, 380));
    Frame();
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    // The touch stays listed for the frame of its release, so a reader can see Ended before it
    // disappears.
    EXPECT_EQ(Input::TouchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    Frame();
    EXPECT_EQ(Input::TouchCount(), 0);
    EXPECT_FALSE(Input::GetMouseButtonUp(0));

    // The right button is a button, not a finger.
    Input::ProcessEvent(MouseButton(true, 5, 5, SDL_BUTTON_RIGHT));
    Frame();
    EXPECT_TRUE(Input::GetMouseButtonDown(1));
    EXPECT_EQ(Input::TouchCount(), 0);
    EXPECT_FALSE(Input::GetMouseButton(0));
    // An unused button number reads as not held instead of throwing, unlike an index out of range
    // in GetTouch.
    EXPECT_FALSE(Input::GetMouseButton(7));
}

TEST_F(InputTest, DownAndUpInOneFrameSetBothFlags)
{
    Input::ProcessEvent(MouseButton(true, 1, 1));
    // No Frame call lies between press and release, so one frame has to show both.
    Input::ProcessEvent(MouseButton(false, 1, 1));
    Frame();
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    // The held state is the one at the end of the frame, while the two flags keep a short click
    // from being lost. The touch goes straight to Ended, and Began is never seen.
    EXPECT_FALSE(Input::GetMouseButton(0));
    ASSERT_EQ(Input::TouchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    Frame();
    EXPECT_EQ(Input::TouchCount(), 0);
}

TEST_F(InputTest, RealFingersAreConvertedToLogicalPixels)
{
    // A 540 x 1080 window showing the screen at half size, 60 px down (letterbox).
    Input::SetScreenMapping({{540, 1080}, {0, 60}, 0.5f});
    // Half of 540 x 1080 is window point (270, 540). Less the offset of 60 px and divided by the
    // scale of 0.5, that is (540, 960).
    Input::ProcessEvent(Finger(SDL_FINGERDOWN, 1001, 0.5f, 0.5f));
    // The mouse events that SDL makes up for a finger are not a second contact.
    SDL_Event synthetic = MouseButton(true, 270, 540);
    // This id is how SDL marks a mouse event that comes from a touch. Without the mark the
    // helper's event would pass for a real mouse.
    synthetic.button.which = SDL_TOUCH_MOUSEID;
    Input::ProcessEvent(synthetic);
    Frame();
    ASSERT_EQ(Input::TouchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).position, Vector2(540, 960));
    EXPECT_TRUE(Input::GetMouseButtonDown(0));

    Input::ProcessEvent(Finger(SDL_FINGERDOWN, 1002, 0.25f, 0.75f));
    Frame();
    ASSERT_EQ(Input::TouchCount(), 2);
    // SDL's own id 1002 does not come through; fingers get small ids counted from 0.
    EXPECT_EQ(Input::GetTouch(1).fingerId, 1);
    // Window point (135, 810): 135 / 0.5 = 270 and (810 - 60) / 0.5 = 1500.
    EXPECT_EQ(Input::GetTouch(1).position, Vector2(270, 1500));

    Input::ProcessEvent(Finger(SDL_FINGERUP, 1001, 0.5f, 0.5f));
    // The first of these frames shows the finger as Ended and the second drops it, so its id is
    // free before the next finger comes down.
    Frame();
    Frame();
    Input::ProcessEvent(Finger(SDL_FINGERDOWN, 1003, 0.1f, 0.1f));
    Frame();
    ASSERT_EQ(Input::TouchCount(), 2);
    // The new finger stands second in the list although its id is the lower one, because the
    // finger that stayed keeps its place.
    EXPECT_EQ(Input::GetTouch(1).fingerId, 0) << "the lowest free id is given again";

    // Mouse coordinates go through the same mapping.
    EXPECT_EQ(Input::WindowToLogical({270, 60}), Vector2(540, 0));
    // A window of zero width is refused when the mapping is set, before a finger position is
    // converted with it.
    EXPECT_THROW(Input::SetScreenMapping({{0, 1080}, {0, 0}, 1}), ArgumentException);
}

TEST_F(InputTest, BackKeyIsDownInOneFrame)
{
    Input::ProcessEvent(Key(true, SDLK_ESCAPE, SDL_SCANCODE_ESCAPE));
    Frame();
    EXPECT_TRUE(Input::GetBackKeyDown());
    EXPECT_TRUE(Input::GetKey(KeyCode::Escape));
    Input::ProcessEvent(Key(true, SDLK_ESCAPE, SDL_SCANCODE_ESCAPE, 1)); // auto-repeat
    Frame();
    // The repeat keeps the key held but makes no new press, so holding the key does not count as
    // going back again.
    EXPECT_FALSE(Input::GetBackKeyDown());
    EXPECT_TRUE(Input::GetKey(KeyCode::Escape));
    Input::ProcessEvent(Key(false, SDLK_ESCAPE, SDL_SCANCODE_ESCAPE));
    Frame();
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::Escape));
    EXPECT_FALSE(Input::GetKey(KeyCode::Escape));

    // The platform's back button reports as Escape.
    Input::ProcessEvent(Key(true, SDLK_AC_BACK, SDL_SCANCODE_AC_BACK));
    Frame();
    EXPECT_TRUE(Input::GetBackKeyDown());
    Input::ProcessEvent(Key(false, SDLK_AC_BACK, SDL_SCANCODE_AC_BACK));
    Frame();
    // Both keys drive the same key code, so releasing the back button releases Escape.
    EXPECT_FALSE(Input::GetKey(KeyCode::Escape));

    // A queued press is down for one frame and released in the next.
    Input::QueueKeyPress(KeyCode::Escape);
    Frame();
    EXPECT_TRUE(Input::GetBackKeyDown());
    // No release event is passed in: Input lets a queued key go by itself in this frame.
    Frame();
    EXPECT_FALSE(Input::GetBackKeyDown());
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::Escape));
    EXPECT_FALSE(Input::GetKey(KeyCode::Escape));
}

TEST_F(InputTest, GetTouchOutsideTheTouchesThrows)
{
    // A frame without events leaves the list empty, so even index 0 lies past its end.
    Frame();
    EXPECT_THROW(Input::GetTouch(0), ArgumentOutOfRangeException);
    EXPECT_THROW(Input::GetTouch(-1), ArgumentOutOfRangeException);
}

TEST_F(InputTest, ScriptEventForAFingerThatIsNotDownWarns)
{
    // Has to exist before the frame that logs the warning, or there would be nothing to search.
    LogCapture log;
    // The second argument is the source name that messages quote; the script itself is the text
    // given first.
    Input::PlayScript(
        InputScript::Parse(R"([{"frame": 0, "type": "move", "x": 1, "y": 1, "finger": 2}])", "path.json"));
    Frame();
    // A move for a finger that is not down is reported and dropped; it does not start a touch.
    EXPECT_EQ(Input::TouchCount(), 0);
    EXPECT_TRUE(log.Contains("Input script 'path.json' entry 0: finger 2 is not down"));
}

TEST(InputScriptTest, MalformedScriptsNameTheFileAndTheEntry)
{
    struct Case {
        const char* json;
        // A part of the message that has to appear somewhere in it, so a row may leave out the
        // entry number.
        const char* fragment;
    };
    // Each row breaks a rule of the format. Entries count from 0, so the bare 5 in second place is
    // "entry 1". The number 1e400 is too large for a double and is already refused as JSON, before
    // the fields are looked at. A misspelt field such as "fingr" is an error and is not ignored.
    const Case cases[] = {
        {"[{\"frame\": 1, \"type\": \"down\", \"x\": 1", "is not valid JSON"},
        {"[{\"frame\": 1, \"type\": \"down\", \"x\": 1e400, \"y\": 1}]", "is not valid JSON"},
        {"{\"frame\": 1}", "must be a JSON array"},
        {"[{\"frame\": 0, \"type\": \"back\"}, 5]", "entry 1: expected an object"},
        {"[{\"frame\": 0, \"x\": 1, \"y\": 1}]", "entry 0: missing \"type\""},
        {"[{\"frame\": 0, \"type\": \"tap\", \"x\": 1, \"y\": 1}]", "entry 0: unknown \"type\" \"tap\""},
        {"[{\"type\": \"back\"}]", "entry 0: needs exactly one of \"frame\" and \"time\""},
        {"[{\"frame\": 1, \"time\": 1, \"type\": \"back\"}]", "needs exactly one of"},
        {"[{\"frame\": -1, \"type\": \"back\"}]", "\"frame\" must be a whole number >= 0"},
        {"[{\"frame\": 1.5, \"type\": \"back\"}]", "\"frame\" must be a whole number >= 0"},
        {"[{\"time\": -0.5, \"type\": \"back\"}]", "\"time\" must be >= 0"},
        {"[{\"time\": \"soon\", \"type\": \"back\"}]", "\"time\" must be a finite number"},
        {"[{\"frame\": 0, \"type\": \"back\"}, {\"frame\": 3, \"type\": \"down\", \"x\": 1}]",
         "entry 1: a pointer event needs \"x\" and \"y\""},
        {"[{\"frame\": 3, \"type\": \"up\", \"x\": 1, \"y\": \"top\"}]", "\"y\" must be a finite number"},
        {"[{\"frame\": 3, \"type\": \"up\", \"x\": 1, \"y\": 1, \"finger\": 10}]", "\"finger\" must be a whole number"},
        {"[{\"frame\": 3, \"type\": \"up\", \"x\": 1, \"y\": 1, \"fingr\": 1}]", "unknown field \"fingr\""},
    };
    for (const Case& c : cases) {
        // Names the row in a failure, since all rows share the same checks.
        SCOPED_TRACE(c.json);
        try {
            InputScript::Parse(c.json, "scripts/bad.json");
            // Unlike FAIL this does not return, so the remaining rows are still tried.
            ADD_FAILURE() << "no exception";
        } catch (const FormatException& e) {
            std::string message = e.what();
            EXPECT_NE(message.find("Input script 'scripts/bad.json'"), std::string::npos) << message;
            EXPECT_NE(message.find(c.fragment), std::string::npos) << message;
        }
    }
}

TEST(InputScriptTest, LoadFileReadsAndNamesTheFile)
{
    std::string path = ::testing::TempDir() + "input_script_test.json";
    {
        // The enclosing block closes the stream, so the text is in the file before LoadFile opens
        // it.
        std::ofstream out(path);
        out << R"([{"frame": 0, "type": "down", "x": 1, "y": 2, "finger": 3}, {"time": 2.5, "type": "back"}])";
    }
    InputScript script = InputScript::LoadFile(path);
    ASSERT_EQ(script.Entries().size(), 2u);
    EXPECT_EQ(script.Entries()[0].finger, 3);
    EXPECT_EQ(script.Entries()[0].position, Vector2(1, 2));
    // 2.5 has an exact binary form, so comparing for equality works here.
    EXPECT_EQ(script.Entries()[1].time, 2.5);
    EXPECT_EQ(script.SourceName(), path);
    {
        // Opening the path again empties the file, so only the second script is left in it.
        std::ofstream out(path);
        out << R"([{"frame": 0, "type": "back"}, {"frame": "x", "type": "back"}])";
    }
    try {
        InputScript::LoadFile(path);
        ADD_FAILURE() << "no exception";
    } catch (const FormatException& e) {
        // Entry 0 is valid and the "frame" of entry 1 is a string, so the message has to give the
        // path and then the second entry.
        EXPECT_NE(std::string(e.what()).find("'" + path + "' entry 1"), std::string::npos) << e.what();
    }
    // Done before the last load, which needs a path with no file behind it.
    std::remove(path.c_str());
    try {
        InputScript::LoadFile(path);
        ADD_FAILURE() << "no exception";
    } catch (const IOException& e) {
        // A file that cannot be opened is an IOException and not a FormatException, and its
        // message still names the path.
        EXPECT_NE(std::string(e.what()).find(path), std::string::npos);
    }
}

} // namespace
