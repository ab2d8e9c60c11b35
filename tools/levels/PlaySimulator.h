#pragma once

#include "engine/input/InputScript.h"
#include "engine/render/CameraView.h"
#include "tools/levels/LevelGrid.h"
#include "tools/levels/PlayRules.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Lanternfall::Levels {

// How a level is played, besides its grid.
struct PlayConditions {
    // Bonus level: a coin on every cell; the clock, when it runs out, wins.
    bool bonus = false;
    // Seconds of the clock (0: none). The clock is taken to start with the build.
    int timer = 0;
    // The tutorial checkpoint is built (a tutorial level played at the frontier).
    bool tutorialArrow = false;
};

// The allowances a proof keeps for what the play model cannot pin down exactly: where a contact starts
// (collider sizes, the physics step it falls in), where the fixed steps fall against the frames, and when
// a thorn flips or a gun fires.
struct Tolerance {
    // Added to the reach of every contact that changes the play (target, teleport, button, box, light, coin,
    // checkpoint): a run with a positive and one with a negative shift bracket the real contact.
    float triggerShift = 0;
    // The fixed-step accumulator at the build, in seconds (0 to one step).
    double stepPhase = 0;
    // A hazard (hole, thorn, projectile) closer than its reach plus this counts against a proof.
    float hazardMargin = 0.1f;
    // Thorn flips and gun shots are taken to come this many seconds earlier or later than planned.
    double hazardSeconds = 0.15;
};

enum class TouchState { PreTouch, OnTouch, LateTouch };
enum class PlayResult { None, Won, Lost };

struct BoxState {
    Engine::Vector2 position;
    Engine::Vector2 velocity;
    bool moving = false;
    // Game time since which the box rests where it is.
    double restSince = 0;
    bool touchingBoy = false;
};

// Everything that changes while a level is played, copyable, so a search can go on from any point.
struct PlayState {
    // Frames run since the build, and the game time at the end of the last one.
    int64_t frame = 0;
    double time = 0;
    double accumulator = 0;
    // The next script entry to apply.
    size_t nextEvent = 0;

    // The pointer, as the script drives it.
    bool pointerHeld = false;
    bool pointerReleased = false;
    Engine::Vector2 pointerScreen;

    // The touch reader.
    bool isClick = false;
    Engine::Vector2 mouse;
    TouchState touch = TouchState::PreTouch;
    struct Wait {
        double endTime;
        TouchState state;
    };
    std::vector<Wait> waits;

    // The drawing.
    bool canDraw = false;
    bool lineDrawerOn = false;
    bool lineCanDraw = false;
    bool pencilShown = false;
    Engine::Vector2 pencil;
    Engine::Vector2 pencilVelocity;
    Engine::Vector2 offset;
    std::vector<Engine::Vector2> line;

    // The boy.
    Engine::Vector2 boy;
    bool walking = false;
    size_t pointIndex = 0;

    // The elements, in the setup's order.
    std::vector<BoxState> boxes;
    std::vector<bool> gateOpen;
    std::vector<bool> buttonActive;
    std::vector<bool> teleportArmed;
    std::vector<bool> taken;       // per trigger: a light, coin or checkpoint picked up
    std::vector<bool> overlapping; // per trigger: the boy touched it at the last step
    bool thornActive = true;
    bool thornCollider = true;
    double thornTimer = 0;

    int coins = 0;
    int lights = 0;
    int strokes = 0;
    // Times the boy walked into a thorn's cell or a gun's lane, and the cell he was last in.
    int timedCrossings = 0;
    Cell lastCell{-1, -1};
    // Game time of the target contact, and whether its win is still to be reported.
    double targetTime = -1;
    bool winPending = false;
    PlayResult result = PlayResult::None;
    int64_t resultFrame = -1;
    std::string cause;
    // What keeps this run from proving anything: a near miss, a contact the model cannot place.
    std::vector<std::string> doubts;

    // The boy stands, no box slides, no touch is pending and nothing is decided.
    bool Settled() const;
};

// A frame-by-frame model of one level's play, as the game runs it: the scripted pointer through the camera,
// the touch machine with its 0.1 s waits, the pencil chasing the finger against the walls at every physics
// step, the line growing behind it every frame, the boy walking the line point by point, and every element's
// contact rule (target, hole, thorn on its timer, projectiles of each gun on its period, teleports, boxes,
// buttons and gates, lights, coins, the tutorial checkpoint, the level clock). It stands in for the real
// systems when a solution is searched and checked; the real replay confirms it.
class PlaySimulator {
public:
    PlaySimulator(const LevelGrid& grid, const PlayRules& rules, const PlayConditions& conditions,
                  const Engine::CameraView& view, Engine::Vector3 offsetMap, const Tolerance& tolerance);

    // The state just after the build.
    PlayState Start() const;
    // Runs one frame of `state`, applying the script entries due in it.
    void Frame(PlayState& state, const std::vector<Engine::InputScript::Entry>& script) const;
    // Runs frames until a result, or until the state is settled with no entry left before `frame` ... until
    // `lastFrame`. Stops at the first doubt when `stopAtDoubt`.
    void Run(PlayState& state, const std::vector<Engine::InputScript::Entry>& script, int64_t lastFrame,
             bool stopAtDoubt) const;

    // A level position as a screen point of the script.
    Engine::Vector2 ToScreen(Engine::Vector2 levelPosition) const;
    Engine::Vector2 ToLevel(Engine::Vector2 screenPoint) const;

    const LevelGrid& Grid() const { return grid; }
    const PlayRules& Rules() const { return rules; }
    const PlayConditions& Conditions() const { return conditions; }
    // Where a walk ends or must not go, as the state stands: the target, the armed teleports, the active
    // buttons, the checkpoint not yet reached, the holes.
    enum class Mark { Target, Teleport, Button, Arrow, Hole };
    struct CellMark {
        Mark mark;
        Cell cell;
    };
    std::vector<CellMark> Marks(const PlayState& state) const;
    // Whether the boy's line can cross that edge: no wall and no closed gate on it.
    bool EdgeOpen(const PlayState& state, Cell cell, Direction direction) const;
    // The cells of the resting boxes.
    std::vector<Cell> BoxCells(const PlayState& state) const;
    // Frames after which thorns and guns repeat their timing (1 when there are none).
    int64_t HazardPeriodFrames() const;

    // The gun lanes' cells, and the thorns' cells: where timing matters.
    bool IsTimedHazard(Cell cell) const;
    bool HasTimedHazards() const { return !guns.empty() || !thorns.empty(); }
    // The first frame at which a press draws.
    int64_t FirstDrawFrame() const;

private:
    struct Obstacle {
        Engine::Vector2 centre;
        Engine::Vector2 half;
        enum class Kind { Wall, Gate, Gun } kind;
        int gate = -1; // the gate's index while it stands
    };
    enum class TriggerKind { Target, Hole, Teleport, Button, Light, Coin, Arrow };
    struct Trigger {
        TriggerKind kind;
        Engine::Vector2 position;
        float reach; // centre distance at which the boy touches it
        int partner = -1;
        int number = 0;
    };
    struct Gun {
        Engine::Vector2 muzzle;
        Engine::Vector2 direction;
        Cell cell;
        Direction shot;
    };
    struct Gate {
        int number;
        Engine::Vector2 centre;
        Engine::Vector2 half;
    };

    void FixedStep(PlayState& state) const;
    void Draw(PlayState& state) const;
    void MovePencil(PlayState& state) const;
    void MoveBoxes(PlayState& state) const;
    void Contacts(PlayState& state) const;
    void Hazards(PlayState& state) const;
    void UpdateFrame(PlayState& state) const;
    void ReadTouch(PlayState& state) const;
    void Walk(PlayState& state) const;
    void PlayerStop(PlayState& state) const;
    void Lose(PlayState& state, const std::string& cause) const;
    void Doubt(PlayState& state, const std::string& what) const;
    // How far along a gun's lane a projectile fired at `fireTime` can fly (to its first obstacle).
    float LaneLength(const PlayState& state, const Gun& gun, double fireTime) const;
    bool ThornPossiblyRaised(double time) const;
    void CloseObstacles(Engine::Vector2 position, std::vector<const Obstacle*>& out) const;

    LevelGrid grid;
    PlayRules rules;
    PlayConditions conditions;
    Engine::CameraView view;
    Engine::Vector3 offsetMap;
    Tolerance tolerance;

    std::vector<Obstacle> obstacles;
    std::vector<std::vector<size_t>> obstaclesByCell;
    std::vector<Trigger> triggers;
    std::vector<Gate> gates;
    std::vector<Gun> guns;
    std::vector<Engine::Vector2> thorns;
    std::vector<Engine::Vector2> boxStarts;
    std::vector<bool> timedHazardCells;
    Engine::Vector2 boyStart;
};

} // namespace Lanternfall::Levels
