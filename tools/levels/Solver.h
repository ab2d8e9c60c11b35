#pragma once

#include "tools/levels/PlaySimulator.h"
#include "tools/levels/StrokeScript.h"

#include <optional>
#include <string>
#include <vector>

namespace Lanternfall::Levels {

struct SolveOptions {
    // Finger speed of the strokes, units per second.
    float fingerSpeed = 3;
    // Frames between the boy coming to rest and the next press.
    int settleGapFrames = 15;
    // On levels with thorns or guns, a stroke may wait up to maxWaitFrames, in steps of waitStepFrames,
    // before its press, to meet their timing.
    int waitStepFrames = 9;
    int maxWaitFrames = 180;
    // Search limits: states expanded, and the length of a solution.
    size_t maxNodes = 4000;
    int64_t maxFrames = 60 * 120;
};

// What a proven solution does, as the model plays it without tolerances.
struct SolutionSummary {
    int strokes = 0;
    // The frame whose end reports the win, and the game time of the target contact.
    int64_t winFrame = 0;
    double targetSeconds = 0;
    int coins = 0;
    int lights = 0;
    // Times the boy walks into a thorn's cell or a gun's lane: where the solution's timing matters.
    int timedCrossings = 0;
};

struct Solution {
    std::vector<Engine::InputScript::Entry> script;
    SolutionSummary summary;
};

// Finds and proves a level's solution as an input script. A script is proven when the play model, run in each
// tolerance variant (contacts reaching further and shorter, the physics steps falling differently against the
// frames), ends in a win with nothing in doubt: no hazard within its margin, no thorn possibly raised under the
// boy, no projectile possibly near him, no pencil scraping a wall, no box stopping off the grid.
//
// The search goes stroke by stroke, earliest first: from where the boy stands it tries strokes along the
// shortest paths (and the shortest paths that keep clear of thorns and gun lanes) to the target, teleports,
// buttons, the tutorial checkpoint, the cells from which a box can be pushed, and the cells next to timed
// hazards, each pressed at once or, where thorns or guns make timing matter, after a wait. On a bonus level it
// first tries one stroke through every cell that holds a coin, ending at the target.
class Solver {
public:
    Solver(const LevelGrid& grid, const PlayRules& rules, const PlayConditions& conditions,
           const Engine::CameraView& view, Engine::Vector3 offsetMap);

    // Nullopt, with the reason in `why`, when no proven solution was found within the limits.
    std::optional<Solution> Solve(const SolveOptions& options, std::string& why) const;
    // Replays a script in every variant: true when each wins with nothing in doubt; otherwise `problems`
    // says, per variant, how it ended and what was in doubt.
    bool Prove(const std::vector<Engine::InputScript::Entry>& script, std::vector<std::string>& problems,
               SolutionSummary* summary = nullptr) const;

    // Where the boy walks when the model plays the script without tolerances: one line per walk, split where
    // a teleport carries him.
    std::vector<std::vector<Engine::Vector2>> Walks(const std::vector<Engine::InputScript::Entry>& script) const;

    // The tolerance variants of a proof; the first is the model without shifts.
    static std::vector<Tolerance> Variants();
    const PlaySimulator& Nominal() const { return simulators.front(); }

private:
    struct Node;
    struct Candidate;
    bool Try(const Node& node, const Stroke& stroke, Node& child, bool& won) const;
    std::vector<Candidate> Candidates(const PlayState& state) const;
    std::optional<std::vector<Cell>> CoveringPath(const PlayState& state) const;
    // What a state's play has come to: the boxes' cells, the gates, the teleports, what was picked up; with
    // `withBoy` also the boy's cell and, where thorns or guns make timing matter, their phase.
    std::string Key(const PlayState& state, bool withBoy) const;
    Stroke MakeStroke(const PlayState& state, const std::vector<Engine::Vector2>& corners, int64_t press,
                      const SolveOptions& options) const;

    std::vector<PlaySimulator> simulators;
};

} // namespace Lanternfall::Levels
