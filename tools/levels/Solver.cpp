/*
 * Searches for finger strokes that win a level and proves input scripts by replaying them. Several
 * simulators with slightly different tolerances play the same script, and a stroke counts only if
 * they agree on the outcome. Solve first tries one long stroke on a bonus level, then explores
 * states in order of the frame they were reached: Candidates proposes strokes, Try plays them on
 * from the saved states, and Key recognises states seen before. A winning script is replayed from
 * the start by Prove before it is returned.
 */
#include "tools/levels/Solver.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <map>
#include <queue>
#include <set>
#include <sstream>

namespace Lanternfall::Levels {

namespace {

using Engine::Vector2;
using Mark = PlaySimulator::Mark;

// The order settles ties: among equally short paths, the one found first in this order is kept.
constexpr Direction AllDirections[] = {Direction::Up, Direction::Down, Direction::Left, Direction::Right};

// The cells a line may cross in a state, and the cells where a walk ends (it stops the boy).
struct Passage {
    // Both are held by reference, so a Passage must not outlive them. The flags below are computed
    // once, so a changed state needs a new Passage.
    const PlaySimulator& model;
    const PlayState& state;
    std::vector<char> blocked;
    std::vector<char> stops;

    Passage(const PlaySimulator& model, const PlayState& state) : model(model), state(state)
    {
        const LevelGrid& grid = model.Grid();
        blocked.assign(static_cast<size_t>(grid.Width() * grid.Height()), 0);
        stops = blocked;
        // A gun bars its cell in every state, while boxes and holes are taken from the given
        // state.
        for (const auto& element : grid.Elements()) {
            if (element.id.kind == ElementKind::Gun) {
                blocked[Index(element.cell)] = 1;
            }
        }
        for (Cell cell : model.BoxCells(state)) {
            blocked[Index(cell)] = 1;
        }
        for (const auto& mark : model.Marks(state)) {
            // A hole is barred outright. A button can be walked over, so it sets neither flag, and
            // any other mark can be entered but ends the walk.
            if (mark.mark == Mark::Hole) {
                blocked[Index(mark.cell)] = 1;
            } else if (mark.mark != Mark::Button) {
                stops[Index(mark.cell)] = 1;
            }
        }
    }
    // Cells are numbered row by row: in a grid 5 wide, cell (2, 3) is 3 * 5 + 2 = 17. There is no
    // range check here.
    size_t Index(Cell cell) const { return static_cast<size_t>(cell.y * model.Grid().Width() + cell.x); }
    // The grid test comes first and keeps the index in range. Stops has no such test, so its
    // callers must pass a cell of the grid.
    bool Blocked(Cell cell) const { return !model.Grid().Has(cell) || blocked[Index(cell)] != 0; }
    bool Stops(Cell cell) const { return stops[Index(cell)] != 0; }
    bool Step(Cell from, Direction d) const { return model.EdgeOpen(state, from, d) && !Blocked(from.Step(d)); }

    // Shortest paths from `start`; with `avoidTimed`, never into a thorn's cell or a gun's lane. A walk that
    // reaches a stop goes no further.
    std::map<Cell, Cell> Paths(Cell start, bool avoidTimed) const
    {
        // The start is its own parent, which is how PathTo knows where to end.
        std::map<Cell, Cell> parent{{start, start}};
        std::deque<Cell> todo{start};
        while (!todo.empty()) {
            Cell cell = todo.front();
            todo.pop_front();
            // The start is exempt, since the boy may be standing on a stop and must be able to
            // leave it. Other stops stay in the result as possible ends but are not walked
            // through.
            if (cell != start && Stops(cell)) {
                continue;
            }
            for (Direction d : AllDirections) {
                Cell next = cell.Step(d);
                if (!Step(cell, d) || parent.contains(next) || (avoidTimed && model.IsTimedHazard(next))) {
                    continue;
                }
                parent.emplace(next, cell);
                todo.push_back(next);
            }
        }
        return parent;
    }
};

std::vector<Cell> PathTo(const std::map<Cell, Cell>& parent, Cell end)
{
    // Follows the parents back from the end and then reverses them. The end must have been
    // reached, otherwise at() throws.
    std::vector<Cell> path{end};
    while (parent.at(path.back()) != path.back()) {
        path.push_back(parent.at(path.back()));
    }
    std::reverse(path.begin(), path.end());
    return path;
}

// Whether `p` lies on the segment from `a` to `b` of a grid line (within `slack` across it).
bool OnSegment(Vector2 p, Vector2 a, Vector2 b, float slack)
{
    if (std::fabs(a.y - b.y) < 1e-4f) {
        // The product is zero or negative exactly when p lies between the ends: for a.x = 1 and
        // b.x = 2, p.x = 1.4 gives 0.4 * -0.6 = -0.24, while 2.5 gives 1.5 * 0.5 = 0.75.
        return std::fabs(p.y - a.y) <= slack && (p.x - a.x) * (p.x - b.x) <= 0;
    }
    if (std::fabs(a.x - b.x) < 1e-4f) {
        return std::fabs(p.x - a.x) <= slack && (p.y - a.y) * (p.y - b.y) <= 0;
    }
    // A slanted segment is not a grid line and never matches.
    return false;
}

// The corners of a cell path: the cells where it turns, and its end. A boy who stands off his cell's centre
// goes there first; with `direct`, not when he already stands on the way out of it, as a player draws it.
std::vector<Vector2> Corners(const LevelGrid& grid, Vector2 boy, const std::vector<Cell>& path, bool direct = false)
{
    std::vector<Vector2> corners;
    // The size test guards path[1], as a path may consist of the start alone.
    const bool onTheWay =
        direct && path.size() > 1 && OnSegment(boy, grid.Centre(path[0]), grid.Centre(path[1]), 0.05f);
    if (Vector2::Distance(boy, grid.Centre(path.front())) > 0.05f && !onTheWay) {
        corners.push_back(grid.Centre(path.front()));
    }
    for (size_t i = 1; i < path.size(); ++i) {
        bool last = i + 1 == path.size();
        // A corner is a cell where the step in differs from the step out. For (0,0), (1,0), (2,0),
        // (2,1) the first step repeats, so (1,0) is skipped, (2,0) is kept as the turn and (2,1)
        // as the end.
        bool turns = !last && (path[i + 1].x - path[i].x != path[i].x - path[i - 1].x ||
                               path[i + 1].y - path[i].y != path[i].y - path[i - 1].y);
        if (last || turns) {
            corners.push_back(grid.Centre(path[i]));
        }
    }
    return corners;
}

std::string Describe(const PlayState& state)
{
    std::ostringstream text;
    switch (state.result) {
    case PlayResult::Won:
        text << "won at frame " << state.resultFrame;
        break;
    case PlayResult::Lost:
        text << "lost at frame " << state.resultFrame << " (" << state.cause << ")";
        break;
    case PlayResult::None:
        text << "no result by frame " << state.frame;
        break;
    }
    // Doubts are listed after a win too, because Prove rejects a win that has any.
    for (const auto& doubt : state.doubts) {
        text << "; in doubt " << doubt;
    }
    return text.str();
}

} // namespace

// A point of the search: one state per simulator, in the order of simulators, all reached by
// playing the same script.
struct Solver::Node {
    std::vector<PlayState> states;
    std::vector<Engine::InputScript::Entry> script;
};

// A stroke still without its start and timing. MakeStroke puts the boy's position in front of the
// corners.
struct Solver::Candidate {
    std::vector<Vector2> corners;
};

// The nominal setting must stay first: Prove takes its summary from index 0, and Try compares the
// others with it. The other two shift the trigger by equal amounts in opposite directions and use
// different step phases, so a script that wins only at one exact setting is refused.
std::vector<Tolerance> Solver::Variants()
{
    Tolerance nominal;
    Tolerance farther = nominal, shorter = nominal;
    farther.triggerShift = 0.06f;
    farther.stepPhase = 0.0067;
    shorter.triggerShift = -0.06f;
    shorter.stepPhase = 0.0133;
    return {nominal, farther, shorter};
}

Solver::Solver(const LevelGrid& grid, const PlayRules& rules, const PlayConditions& conditions,
               const Engine::CameraView& view, Engine::Vector3 offsetMap)
{
    for (const Tolerance& tolerance : Variants()) {
        simulators.emplace_back(grid, rules, conditions, view, offsetMap, tolerance);
    }
}

// Plays the script from the start in each variant and goes on after a failure, so problems gets
// one line per failing variant. The summary is filled from the first variant even when the proof
// fails, so it means something only if the result is true.
bool Solver::Prove(const std::vector<Engine::InputScript::Entry>& script, std::vector<std::string>& problems,
                   SolutionSummary* summary) const
{
    bool proven = true;
    // The entries are expected in frame order, as the last one sets the time limit. At 60 frames a
    // second the limit is a minute later: a script ending at frame 500 is given until frame 4100.
    int64_t last = script.empty() ? 0 : script.back().frame.value_or(0);
    for (size_t v = 0; v < simulators.size(); ++v) {
        PlayState state = simulators[v].Start();
        simulators[v].Run(state, script, last + 60 * 60, false);
        // Winning is not enough: it must come from reaching the target and without a doubt raised
        // on the way.
        if (state.result != PlayResult::Won || !state.doubts.empty() || state.cause != "the boy reached the target") {
            proven = false;
            problems.push_back("variant " + std::to_string(v) + ": " + Describe(state));
        }
        if (v == 0 && summary) {
            summary->strokes = state.strokes;
            summary->winFrame = state.resultFrame;
            summary->targetSeconds = state.targetTime;
            summary->coins = state.coins;
            summary->lights = state.lights;
            summary->timedCrossings = state.timedCrossings;
        }
    }
    return proven;
}

// Replays the script frame by frame in the nominal simulator and returns the boy's route as
// separate lines, one for each stretch without a jump.
std::vector<std::vector<Vector2>> Solver::Walks(const std::vector<Engine::InputScript::Entry>& script) const
{
    const PlaySimulator& model = Nominal();
    std::vector<std::vector<Vector2>> walks{{}};
    PlayState state = model.Start();
    const int64_t last = script.empty() ? 0 : script.back().frame.value_or(0) + 60 * 60;
    // Ends at a result, at the frame limit, or once the script is used up and everything has
    // settled. An empty script has a limit of 0.
    while (state.result == PlayResult::None && state.frame < last &&
           !(state.nextEvent >= script.size() && state.Settled())) {
        Vector2 before = state.boy;
        model.Frame(state, script);
        // A move of more than 0.3 in one frame is a jump rather than walking, so the line is
        // broken there. Moves of at most 0.0001 count as standing still and add no point.
        if (Vector2::Distance(before, state.boy) > 0.3f) {
            walks.push_back({});
        } else if (Vector2::Distance(before, state.boy) > 1e-4f) {
            if (walks.back().empty()) {
                walks.back().push_back(before);
            }
            walks.back().push_back(state.boy);
        }
    }
    // Drops the lines that stayed empty, such as the first one when the boy jumps before he walks.
    std::erase_if(walks, [](const auto& walk) { return walk.size() < 2; });
    return walks;
}

// Two states with the same key are treated as the same. Solve includes the boy to skip states
// already visited, while Try leaves him out and compares his position by distance.
std::string Solver::Key(const PlayState& state, bool withBoy) const
{
    const PlaySimulator& model = Nominal();
    std::ostringstream key;
    if (withBoy) {
        // Only his cell counts, not where he stands in it. A boy outside the grid gives -1,-1.
        auto boy = model.Grid().CellAt(state.boy);
        key << (boy ? boy->x : -1) << "," << (boy ? boy->y : -1);
    }
    key << "|";
    auto boxes = model.BoxCells(state);
    // Sorted, so that two boxes that have changed places give the same key.
    std::sort(boxes.begin(), boxes.end());
    for (Cell cell : boxes) {
        key << cell.x << "," << cell.y << ";";
    }
    auto bits = [&](const std::vector<bool>& values) {
        key << "|";
        for (bool value : values) {
            key << (value ? '1' : '0');
        }
    };
    bits(state.gateOpen);
    bits(state.teleportArmed);
    bits(state.taken);
    if (withBoy && model.HasTimedHazards()) {
        // With timed hazards the moment of arrival matters, so the phase of their cycle is added
        // in steps of 9 frames. With a period of 120, frame 250 has phase 10 and falls in step 1,
        // together with phases 9 to 17.
        key << "|" << (state.frame % model.HazardPeriodFrames()) / 9;
    }
    return key.str();
}

Stroke Solver::MakeStroke(const PlayState& state, const std::vector<Vector2>& corners, int64_t press,
                          const SolveOptions& options) const
{
    Stroke stroke;
    stroke.pressFrame = press;
    stroke.speed = options.fingerSpeed;
    // The finger goes down on the boy himself. Points stay in the level's coordinates here, and
    // Try converts them to the screen.
    stroke.path.push_back(state.boy);
    stroke.path.insert(stroke.path.end(), corners.begin(), corners.end());
    return stroke;
}

// Proposes strokes from the nominal state: to marks, into boxes, off a teleport gate and to
// waiting places. They are only guesses from the grid, and Try decides what they really do. The
// list is empty when the boy is in no cell.
std::vector<Solver::Candidate> Solver::Candidates(const PlayState& state) const
{
    const PlaySimulator& model = Nominal();
    const LevelGrid& grid = model.Grid();
    std::vector<Candidate> candidates;
    auto start = grid.CellAt(state.boy);
    if (!start) {
        return candidates;
    }
    Passage passage(model, state);
    // The first tree ignores timed hazards and so reaches the most cells. The second, built only
    // when there are such hazards, offers detours around them.
    std::vector<std::map<Cell, Cell>> trees{passage.Paths(*start, false)};
    if (model.HasTimedHazards()) {
        trees.push_back(passage.Paths(*start, true));
    }
    // Both trees and both ways of leaving the cell often give the same corners, and each distinct
    // list is simulated only once.
    std::set<std::vector<std::pair<float, float>>> seen;
    auto add = [&](std::vector<Vector2> corners) {
        std::vector<std::pair<float, float>> signature;
        for (Vector2 corner : corners) {
            signature.emplace_back(corner.x, corner.y);
        }
        if (!corners.empty() && seen.insert(signature).second) {
            candidates.push_back({std::move(corners)});
        }
    };
    auto toCell = [&](Cell end, std::vector<Vector2> extra = {}) {
        for (const auto& tree : trees) {
            if (end == *start || !tree.contains(end)) {
                continue;
            }
            // The straight way first; the way through his cell's centre as well, since it lines him up.
            const auto path = PathTo(tree, end);
            for (bool direct : {true, false}) {
                auto corners = Corners(grid, state.boy, path, direct);
                corners.insert(corners.end(), extra.begin(), extra.end());
                add(std::move(corners));
            }
        }
    };

    for (const auto& mark : model.Marks(state)) {
        // Holes are barred in the passage, so no walk leads there. Buttons are included although
        // they do not stop the boy.
        if (mark.mark != Mark::Hole) {
            toCell(mark.cell);
        }
    }
    // Pushes: from the cell behind a box, into it, where it can slide.
    for (const auto& box : state.boxes) {
        auto cell = grid.CellAt(box.position);
        if (!cell) {
            continue;
        }
        for (Direction d : AllDirections) {
            // To push a box in (3,2) to the right, the boy starts from (2,2), and (4,2) must be
            // free.
            Cell from = cell->Step(Opposite(d));
            // The box bars its own cell, so the edge into it is tested with EdgeOpen, since Step
            // would refuse it. Has comes before Stops, which does not check the range.
            if (!grid.Has(from) || passage.Blocked(from) || passage.Stops(from) || !model.EdgeOpen(state, from, d) ||
                !passage.Step(*cell, d)) {
                continue;
            }
            // The boy is already behind the box. toCell ignores the start cell, so this stroke is
            // added directly.
            if (from == *start) {
                add({box.position});
            } else {
                toCell(from, {box.position});
            }
        }
    }
    // Off a teleport gate the boy arrived on, so that it re-arms and can carry him back.
    for (Direction d : AllDirections) {
        bool onGate = false;
        for (const auto* element : grid.At(*start)) {
            onGate = onGate || element->id.kind == ElementKind::Teleport;
        }
        // A neighbour that stops him belongs to a mark and was already offered above.
        if (onGate && !passage.Stops(*start) && passage.Step(*start, d) && !passage.Stops(start->Step(d))) {
            toCell(start->Step(d));
        }
    }
    // Waiting places beside thorns and gun lanes.
    if (model.HasTimedHazards()) {
        // The first tree also holds cells beyond a hazard, so a place between two of them can be
        // reached. From such a place the next stroke can be timed by the waits in Solve.
        for (const auto& [cell, parent] : trees.front()) {
            if (model.IsTimedHazard(cell) || passage.Stops(cell)) {
                continue;
            }
            for (Direction d : AllDirections) {
                if (passage.Step(cell, d) && model.IsTimedHazard(cell.Step(d))) {
                    toCell(cell);
                    break;
                }
            }
        }
    }
    return candidates;
}

// Plays one more stroke in each variant. True means that they all won or all settled in matching
// states. On false the child is only partly filled and must be thrown away.
bool Solver::Try(const Node& node, const Stroke& stroke, Node& child, bool& won) const
{
    // The stroke is appended to a copy, so event positions held in the saved states stay valid and
    // only the new part has to be played.
    child.script = node.script;
    int64_t release = StrokeScript::Append(
        stroke, [&](Vector2 p) { return Nominal().ToScreen(p); }, child.script);
    // Thirty seconds after the finger lifts, at 60 frames a second.
    const int64_t limit = release + 60 * 30;
    child.states.assign(node.states.begin(), node.states.end());
    won = false;
    std::string key;
    for (size_t v = 0; v < simulators.size(); ++v) {
        PlayState& state = child.states[v];
        simulators[v].Run(state, child.script, limit, true);
        if (!state.doubts.empty() || state.result == PlayResult::Lost) {
            return false;
        }
        bool thisWon = state.result == PlayResult::Won && state.cause == "the boy reached the target";
        if (state.result == PlayResult::Won && !thisWon) {
            return false;
        }
        // The first variant sets the expected outcome, and a mix of winning and not winning is
        // refused.
        if (v == 0) {
            won = thisWon;
        } else if (won != thisWon) {
            return false;
        }
        if (!thisWon) {
            // The next stroke is planned from a resting state, so one still in motion at the limit
            // is of no use.
            if (!state.Settled()) {
                return false;
            }
            // The variants must agree on what the stroke did, and leave the boy close together.
            std::string variantKey = Key(state, false);
            if (v == 0) {
                // The next stroke is drawn from the nominal boy's position in all variants, so the
                // others must be near it. Distance is used because two close positions can lie on
                // either side of a cell border.
                key = variantKey;
            } else if (variantKey != key || Vector2::Distance(state.boy, child.states[0].boy) > 0.35f) {
                return false;
            }
        }
    }
    return true;
}

// Looks first for a path that crosses each unblocked cell once and ends at the target. Failing
// that, it builds one that may cross cells repeatedly and covers what it can reach without
// entering a stop. Empty when the boy is in no cell, there is no target, or the target cannot be
// reached.
std::optional<std::vector<Cell>> Solver::CoveringPath(const PlayState& state) const
{
    const PlaySimulator& model = Nominal();
    const LevelGrid& grid = model.Grid();
    auto start = grid.CellAt(state.boy);
    const PlacedElement* target = grid.Find(ElementKind::Target);
    if (!start || !target) {
        return std::nullopt;
    }
    Passage passage(model, state);
    std::vector<Cell> cells;
    for (int y = 0; y < grid.Height(); ++y) {
        for (int x = 0; x < grid.Width(); ++x) {
            if (!passage.Blocked({x, y})) {
                cells.push_back({x, y});
            }
        }
    }
    // Cells that are walled off count too, so a single one of them rules out the single pass.
    const size_t wanted = cells.size();
    std::set<Cell> visited{*start};
    std::vector<Cell> path{*start};
    size_t budget = 400000;
    auto onward = [&](Cell cell) {
        int count = 0;
        for (Direction d : AllDirections) {
            Cell next = cell.Step(d);
            count += passage.Step(cell, d) && !visited.contains(next) ? 1 : 0;
        }
        return count;
    };
    std::function<bool(Cell)> extend = [&](Cell cell) -> bool {
        // The length alone proves full cover, because no cell is entered twice.
        if (path.size() == wanted) {
            return cell == target->cell;
        }
        if (budget-- == 0 || cell == target->cell || (cell != *start && passage.Stops(cell))) {
            return false;
        }
        std::vector<std::pair<int, Cell>> next;
        for (Direction d : AllDirections) {
            Cell n = cell.Step(d);
            if (passage.Step(cell, d) && !visited.contains(n)) {
                visited.insert(n);
                // Cells with the fewest ways onward come first, as they are the likeliest to
                // become dead ends. A cell has at most 4 ways, so the 9 puts the target last:
                // scores 3, 9 and 1 are tried as 1, 3, 9.
                next.emplace_back(n == target->cell ? 9 : onward(n), n);
                visited.erase(n);
            }
        }
        std::sort(next.begin(), next.end());
        for (const auto& [score, n] : next) {
            visited.insert(n);
            path.push_back(n);
            if (extend(n)) {
                return true;
            }
            path.pop_back();
            visited.erase(n);
        }
        return false;
    };
    if (extend(*start)) {
        return path;
    }
    // No single pass: walk to the nearest cell not yet crossed, again and again, then to the target.
    path = {*start};
    visited = {*start};
    while (true) {
        // A breadth-first search from the end of the path. It may pass through crossed cells, and
        // the first uncrossed one it meets is the nearest.
        std::map<Cell, Cell> parent{{path.back(), path.back()}};
        std::deque<Cell> todo{path.back()};
        std::optional<Cell> found;
        while (!todo.empty() && !found) {
            Cell cell = todo.front();
            todo.pop_front();
            for (Direction d : AllDirections) {
                Cell n = cell.Step(d);
                // Stops are left out altogether, since entering one would end the walk before the
                // rest is covered.
                if (!passage.Step(cell, d) || parent.contains(n) || passage.Stops(n)) {
                    continue;
                }
                parent.emplace(n, cell);
                if (!visited.contains(n)) {
                    found = n;
                    break;
                }
                todo.push_back(n);
            }
        }
        if (!found) {
            break;
        }
        auto leg = PathTo(parent, *found);
        // Starts at 1 because the leg begins with the cell the path already ends on.
        for (size_t i = 1; i < leg.size(); ++i) {
            path.push_back(leg[i]);
            visited.insert(leg[i]);
        }
    }
    // Paths may end on a stop, unlike the loop above, so the target can be reached even if it is
    // one.
    auto tree = passage.Paths(path.back(), false);
    if (!tree.contains(target->cell)) {
        return std::nullopt;
    }
    auto leg = PathTo(tree, target->cell);
    path.insert(path.end(), leg.begin() + 1, leg.end());
    return path;
}

// Returns the first script that wins in all variants and replays, or nothing, with the reason in
// why.
std::optional<Solution> Solver::Solve(const SolveOptions& options, std::string& why) const
{
    const PlaySimulator& model = Nominal();
    Node root;
    for (const auto& simulator : simulators) {
        root.states.push_back(simulator.Start());
    }
    const int64_t firstPress = model.FirstDrawFrame();
    std::vector<int> waits{0};
    if (model.HasTimedHazards()) {
        // With a step of 10 and a maximum of 30 the waits are 0, 10, 20 and 30. The step must be
        // positive or the loop would not end. Without timed hazards only the immediate press is
        // tried.
        for (int w = options.waitStepFrames; w <= options.maxWaitFrames; w += options.waitStepFrames) {
            waits.push_back(w);
        }
    }
    auto finish = [&](const Node& node) -> std::optional<Solution> {
        Solution solution;
        solution.script = node.script;
        std::vector<std::string> problems;
        // Try continued from saved states, whereas this plays the whole script from the beginning.
        // A failed proof always leaves a line in problems, so front() is valid.
        if (!Prove(solution.script, problems, &solution.summary)) {
            why = "a found script did not replay: " + problems.front();
            return std::nullopt;
        }
        return solution;
    };

    // A bonus level: one stroke through every coin, to the target.
    if (model.Conditions().bonus) {
        if (auto cells = CoveringPath(root.states.front())) {
            auto corners = Corners(model.Grid(), root.states.front().boy, *cells);
            for (int wait : waits) {
                Node child;
                bool won = false;
                // Settling without a win is no use here. If no wait wins, the general search below
                // takes over.
                if (Try(root, MakeStroke(root.states.front(), corners, firstPress + wait, options), child, won) &&
                    won) {
                    return finish(child);
                }
            }
        }
    }

    // Nodes are never removed, and the queue refers to them by index because growing the vector
    // moves them.
    std::vector<Node> nodes{root};
    using Entry = std::pair<int64_t, size_t>;
    // The smallest frame comes out first, and on a tie the node found earlier.
    std::priority_queue<Entry, std::vector<Entry>, std::greater<>> open;
    open.push({0, 0});
    std::set<std::string> visited{Key(root.states.front(), true)};
    size_t expanded = 0;
    std::string lastDoubt;
    while (!open.empty() && expanded < options.maxNodes) {
        size_t index = open.top().second;
        open.pop();
        ++expanded;
        // A copy, because push_back below may move the nodes while this state is still in use.
        const PlayState nominal = nodes[index].states.front();
        // With a first press at 90 and a gap of 12, a state at frame 0 is pressed at 90 and one at
        // frame 200 at 212.
        int64_t press = std::max(firstPress, nominal.frame + options.settleGapFrames);
        for (const Candidate& candidate : Candidates(nominal)) {
            for (int wait : waits) {
                Node child;
                bool won = false;
                if (!Try(nodes[index], MakeStroke(nominal, candidate.corners, press + wait, options), child, won)) {
                    continue;
                }
                if (won) {
                    // The search ends at the first win it meets, which need not be the quickest
                    // one.
                    return finish(child);
                }
                const PlayState& reached = child.states.front();
                // A timer of 0 sets no time limit. The frame limit applies either way.
                if (reached.frame > options.maxFrames ||
                    (model.Conditions().timer > 0 && reached.time > model.Conditions().timer)) {
                    continue;
                }
                // Only the first arrival at a key is kept, even if a later one took fewer frames.
                if (!visited.insert(Key(reached, true)).second) {
                    continue;
                }
                nodes.push_back(std::move(child));
                open.push({nodes.back().states.front().frame, nodes.size() - 1});
            }
        }
    }
    // An empty queue means the proposed strokes are exhausted. Otherwise the node limit ended the
    // search, and a larger maxNodes could go further.
    why = open.empty() ? "every stroke from every reachable state loses or cannot be proven (" +
                             std::to_string(expanded) + " states tried)"
                       : "the search stopped after " + std::to_string(expanded) + " states";
    return std::nullopt;
}

} // namespace Lanternfall::Levels
