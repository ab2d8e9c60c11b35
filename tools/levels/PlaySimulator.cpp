/*
 * Plays a level from a script of pointer events, without rendering, and reports a win, a loss or
 * doubts about how close the play came to failing. The constructor turns the grid into obstacles,
 * triggers, guns and thorns, which then stay fixed; whatever changes lives in the PlayState from
 * Start, so a state can be carried on by a later call. Frame reads input, runs the physics steps
 * that are due, then updates touch, walk and line, and last the waits and clocks. Contacts and
 * hazards therefore see the boy where the frame before left him.
 */
#include "tools/levels/PlaySimulator.h"

#include "game/gameplay/camera/LevelCamera.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <sstream>

namespace Lanternfall::Levels {

namespace {

using Engine::Vector2;

constexpr Direction AllDirections[] = {Direction::Up, Direction::Down, Direction::Left, Direction::Right};

Vector2 Step(Direction direction)
{
    return {static_cast<float>(StepX(direction)), static_cast<float>(StepY(direction))};
}

// Distance from a point to an axis-aligned rectangle (0 inside).
float DistanceToRect(Vector2 point, Vector2 centre, Vector2 half)
{
    // Along an axis where the point lies within the rectangle's extent the difference is negative
    // and counts as 0, so beside an edge only the other axis matters.
    float dx = std::max(std::fabs(point.x - centre.x) - half.x, 0.0f);
    float dy = std::max(std::fabs(point.y - centre.y) - half.y, 0.0f);
    return std::sqrt(dx * dx + dy * dy);
}

// Pushes a circle out of a rectangle along the axis of least overlap; true when they overlapped.
bool PushOut(Vector2& position, float radius, Vector2 centre, Vector2 half)
{
    // The rectangle grown by the radius is tested first, then the true distance, because the grown
    // corners are square while a circle passes them on a curve. With radius 0.1 and a wall half
    // 0.05 thick, a centre 0.12 from the wall's middle overlaps by 0.03 and is moved out to 0.15.
    Vector2 d = position - centre;
    float ox = half.x + radius - std::fabs(d.x);
    float oy = half.y + radius - std::fabs(d.y);
    if (ox <= 0 || oy <= 0 || DistanceToRect(position, centre, half) >= radius) {
        return false;
    }
    if (ox < oy) {
        position.x += d.x >= 0 ? ox : -ox;
    } else {
        position.y += d.y >= 0 ? oy : -oy;
    }
    return true;
}

bool RectsOverlap(Vector2 a, Vector2 aHalf, Vector2 b, Vector2 bHalf)
{
    // Strictly less, so rectangles that merely share an edge do not overlap.
    return std::fabs(a.x - b.x) < aHalf.x + bHalf.x && std::fabs(a.y - b.y) < aHalf.y + bHalf.y;
}

float DistanceToSegment(Vector2 point, Vector2 a, Vector2 b)
{
    Vector2 ab = b - a;
    float length = ab.SqrMagnitude();
    // A segment of no length is treated as its start point, which avoids dividing by zero.
    float t = length > 0 ? Engine::Mathf::Clamp01(Vector2::Dot(point - a, ab) / length) : 0;
    return Vector2::Distance(point, a + ab * t);
}

std::string At(Vector2 p)
{
    std::ostringstream text;
    // Three significant digits, not three decimals: 12.345 is written as 12.3.
    text.precision(3);
    text << "(" << p.x << ", " << p.y << ")";
    return text.str();
}

} // namespace

bool PlayState::Settled() const
{
    // Tells Run that nothing the boy, the pencil or the boxes are doing will go on without new
    // input. Thorns, guns and the level clock are not looked at, since they would keep a level
    // with hazards from ever settling.
    if (walking || pointerHeld || touch != TouchState::PreTouch || !waits.empty() || winPending) {
        return false;
    }
    return std::none_of(boxes.begin(), boxes.end(), [](const BoxState& box) { return box.moving; });
}

PlaySimulator::PlaySimulator(const LevelGrid& grid, const PlayRules& rules, const PlayConditions& conditions,
                             const Engine::CameraView& view, Engine::Vector3 offsetMap, const Tolerance& tolerance)
    : grid(grid), rules(rules), conditions(conditions), view(view), offsetMap(offsetMap), tolerance(tolerance)
{
    // The walls: one obstacle per shown edge.
    for (int y = 0; y < grid.Height(); ++y) {
        for (int x = 0; x < grid.Width(); ++x) {
            Cell cell{x, y};
            for (Direction d : AllDirections) {
                // An inner edge is met from both of its cells, so only the one that sees it as Up
                // or Right adds the wall. Of two cells side by side the left one adds the wall
                // between them, and the right one skips it. Left and Down count only where there
                // is no neighbour to do it.
                bool owner = d == Direction::Up || d == Direction::Right || !grid.Has(cell.Step(d));
                if (!owner || !grid.Wall(cell, d)) {
                    continue;
                }
                bool horizontal = d == Direction::Up || d == Direction::Down;
                // A half length of 0.55 is half a cell plus the wall's half thickness of 0.05, so
                // walls meeting at a corner close it without a gap.
                Vector2 half = horizontal ? Vector2{rules.wallHalfLength, rules.wallHalfThickness}
                                          : Vector2{rules.wallHalfThickness, rules.wallHalfLength};
                obstacles.push_back({grid.Centre(cell) + Step(d) * 0.5f, half, Obstacle::Kind::Wall});
            }
        }
    }
    // One flag per cell, stored row by row at y * width + x; obstaclesByCell below uses the same
    // index.
    timedHazardCells.assign(static_cast<size_t>(grid.Width() * grid.Height()), false);
    auto markTimed = [&](Cell cell) { timedHazardCells[static_cast<size_t>(cell.y * grid.Width() + cell.x)] = true; };

    std::vector<int> teleports;
    for (const auto& element : grid.Elements()) {
        switch (element.id.kind) {
        case ElementKind::Player:
            boyStart = element.position;
            break;
        case ElementKind::Target:
            // The reach of a trigger is its own radius plus the boy's, 0.35 + 0.25 = 0.6 for the
            // target, so a contact becomes a plain test of the distance between two centres.
            triggers.push_back({TriggerKind::Target, element.position, rules.targetRadius + rules.boyRadius});
            break;
        case ElementKind::Hole:
            triggers.push_back({TriggerKind::Hole, element.position, rules.holeRadius + rules.boyRadius});
            break;
        case ElementKind::Teleport:
            // The index is noted before the push, while size() is still the place the new trigger
            // will take. The partner stays -1 until the pairs are made below.
            teleports.push_back(static_cast<int>(triggers.size()));
            triggers.push_back({TriggerKind::Teleport, element.position, rules.teleportRadius + rules.boyRadius, -1,
                                element.id.number});
            break;
        case ElementKind::Button:
            triggers.push_back(
                {TriggerKind::Button, element.position, rules.buttonRadius + rules.boyRadius, -1, element.id.number});
            break;
        case ElementKind::Light:
            triggers.push_back({TriggerKind::Light, element.position, rules.lightRadius + rules.boyRadius});
            break;
        case ElementKind::TutorialArrow:
            if (conditions.tutorialArrow) {
                triggers.push_back({TriggerKind::Arrow, element.position, rules.arrowRadius + rules.boyRadius});
            }
            break;
        case ElementKind::Gate: {
            Vector2 half = element.id.vertical ? Vector2{rules.gateHalfThickness, rules.gateHalfLength}
                                               : Vector2{rules.gateHalfLength, rules.gateHalfThickness};
            // Built before the gate is added, for the same reason: gates.size() is then the index
            // of this gate, which collisions use to look up gateOpen.
            Obstacle obstacle{element.position, half, Obstacle::Kind::Gate, static_cast<int>(gates.size())};
            gates.push_back({element.id.number, element.position, half});
            obstacles.push_back(obstacle);
            break;
        }
        case ElementKind::Gun: {
            Vector2 direction = Step(element.id.direction);
            guns.push_back(
                {element.position + direction * rules.muzzleDistance, direction, element.cell, element.id.direction});
            obstacles.push_back({element.position, {rules.gunHalf, rules.gunHalf}, Obstacle::Kind::Gun});
            // The lane, as far as the walls let a projectile fly.
            Cell cell = element.cell;
            // A wall is what ends this loop, so each lane needs one before markTimed is handed a
            // cell outside the grid. Gates, boxes and other guns do not shorten the marked lane,
            // since they may move, open or stand beyond a cell that matters. The gun's own cell is
            // not marked here.
            while (!grid.Wall(cell, element.id.direction)) {
                cell = cell.Step(element.id.direction);
                markTimed(cell);
            }
            break;
        }
        case ElementKind::Thorn:
            thorns.push_back(element.position);
            markTimed(element.cell);
            break;
        case ElementKind::Box:
            boxStarts.push_back(element.position);
            break;
        // Neither kind gets a trigger from its element; the coins of a bonus level are laid out
        // per cell further down.
        case ElementKind::Coin:
        case ElementKind::Switch:
            break;
        }
    }
    // A teleport gate sends the boy to the first other gate of its number.
    for (int a : teleports) {
        for (int b : teleports) {
            // With three gates of one number, the first goes to the second, and the second and
            // third both go to the first. A gate without a match keeps partner -1, which Contacts
            // reports as a doubt.
            if (a != b && triggers[a].number == triggers[b].number) {
                triggers[a].partner = b;
                break;
            }
        }
    }
    if (conditions.bonus) {
        for (int y = 0; y < grid.Height(); ++y) {
            for (int x = 0; x < grid.Width(); ++x) {
                // One coin in the middle of each cell of the grid, whatever else stands there.
                triggers.push_back({TriggerKind::Coin, grid.Centre({x, y}), rules.coinRadius + rules.boyRadius});
            }
        }
    }

    // Static obstacles near each cell, for the pencil's and the boxes' collisions.
    obstaclesByCell.resize(timedHazardCells.size());
    for (int y = 0; y < grid.Height(); ++y) {
        for (int x = 0; x < grid.Width(); ++x) {
            Vector2 centre = grid.Centre({x, y});
            for (size_t i = 0; i < obstacles.size(); ++i) {
                // A centre in this cell is at most 0.5 from its middle; add 0.4 for half a box and
                // 0.55 for half a wall and the farthest obstacle it can touch is 1.45 away, well
                // within 2.1. Larger colliders in the rules would need this bound checked again.
                if (std::fabs(obstacles[i].centre.x - centre.x) <= 2.1f &&
                    std::fabs(obstacles[i].centre.y - centre.y) <= 2.1f) {
                    obstaclesByCell[static_cast<size_t>(y * grid.Width() + x)].push_back(i);
                }
            }
        }
    }
}

PlayState PlaySimulator::Start() const
{
    PlayState state;
    // The phase shifts the moments at which physics steps fall between frames, so the same script
    // can be played under different timings.
    state.accumulator = tolerance.stepPhase;
    state.boy = boyStart;
    // The line holds at least this one point from here on. Other methods shorten it with resize(1)
    // and read line[0] or line.back() without asking whether it is empty.
    state.line = {boyStart};
    for (Vector2 start : boxStarts) {
        state.boxes.push_back({start, {}, false, 0, false});
    }
    state.gateOpen.assign(gates.size(), false);
    // These lists are as long as the trigger list, not the number of buttons or teleports, so a
    // trigger's index serves for each of them directly.
    state.buttonActive.assign(triggers.size(), true);
    state.teleportArmed.assign(triggers.size(), true);
    state.taken.assign(triggers.size(), false);
    state.overlapping.assign(triggers.size(), false);
    return state;
}

Vector2 PlaySimulator::ToScreen(Vector2 levelPosition) const
{
    return GamePlay::LevelCamera::LevelToScreen(view, offsetMap, levelPosition);
}

Vector2 PlaySimulator::ToLevel(Vector2 screenPoint) const
{
    return GamePlay::LevelCamera::ScreenToLevel(view, offsetMap, screenPoint);
}

bool PlaySimulator::IsTimedHazard(Cell cell) const
{
    // The Has test must come first, since the index of a cell outside the grid could name another
    // cell or none.
    return grid.Has(cell) && timedHazardCells[static_cast<size_t>(cell.y * grid.Width() + cell.x)];
}

// Lists the cells that still matter to a route in this state. Collected triggers, pressed buttons
// and teleports waiting to re-arm are left out, and lights and coins are not marked.
std::vector<PlaySimulator::CellMark> PlaySimulator::Marks(const PlayState& state) const
{
    std::vector<CellMark> marks;
    for (size_t i = 0; i < triggers.size(); ++i) {
        auto cell = grid.CellAt(triggers[i].position);
        if (!cell || state.taken[i]) {
            continue;
        }
        switch (triggers[i].kind) {
        case TriggerKind::Target:
            marks.push_back({Mark::Target, *cell});
            break;
        case TriggerKind::Teleport:
            if (state.teleportArmed[i]) {
                marks.push_back({Mark::Teleport, *cell});
            }
            break;
        case TriggerKind::Button:
            if (state.buttonActive[i]) {
                marks.push_back({Mark::Button, *cell});
            }
            break;
        case TriggerKind::Arrow:
            marks.push_back({Mark::Arrow, *cell});
            break;
        case TriggerKind::Hole:
            marks.push_back({Mark::Hole, *cell});
            break;
        case TriggerKind::Light:
        case TriggerKind::Coin:
            break;
        }
    }
    return marks;
}

bool PlaySimulator::EdgeOpen(const PlayState& state, Cell cell, Direction direction) const
{
    // Walls do not depend on the state, so they are settled first; a gate then answers with its
    // current state, and an edge with neither is open.
    if (grid.Wall(cell, direction)) {
        return false;
    }
    if (const PlacedElement* gate = grid.GateOn(cell, direction)) {
        for (size_t g = 0; g < gates.size(); ++g) {
            // Matching by position works because the gate's centre was copied from this same
            // element in the constructor.
            if (gates[g].centre == gate->position) {
                return state.gateOpen[g];
            }
        }
    }
    return true;
}

std::vector<Cell> PlaySimulator::BoxCells(const PlayState& state) const
{
    std::vector<Cell> cells;
    for (const auto& box : state.boxes) {
        // A box whose position is on no cell is skipped, so the result can be shorter than the
        // list of boxes.
        if (auto cell = grid.CellAt(box.position)) {
            cells.push_back(*cell);
        }
    }
    return cells;
}

int64_t PlaySimulator::HazardPeriodFrames() const
{
    // Rounded to whole frames and kept at 1 or more, as a period of 0 would make the common
    // multiple 0.
    auto frames = [&](double seconds) { return std::max<int64_t>(1, std::llround(seconds / rules.frameSeconds)); };
    int64_t period = 1;
    // With the default rules a thorn repeats after 2 x 1.5 s, 180 frames, and a gun after 2 s, 120
    // frames; a level with both repeats after 360. Without hazards the period is 1.
    if (!thorns.empty()) {
        period = std::lcm(period, frames(2 * rules.thornActiveDelay));
    }
    if (!guns.empty()) {
        period = std::lcm(period, frames(rules.gunShootDelay));
    }
    return period;
}

// The default rules give 1.25 s at 60 frames a second, which is frame 75.
int64_t PlaySimulator::FirstDrawFrame() const
{
    // Drawing is allowed from the frame whose time reaches the delay; a quarter second more keeps the first
    // press clear of it.
    return static_cast<int64_t>(std::ceil((rules.drawDelay + 0.25) / rules.frameSeconds));
}

void PlaySimulator::Frame(PlayState& state, const std::vector<Engine::InputScript::Entry>& script) const
{
    const int64_t index = state.frame;
    // The frame counts from 0 and state.time is the time at its end. Multiplying afresh, instead
    // of adding up, keeps rounding errors from growing over a long play.
    state.frame = index + 1;
    state.time = static_cast<double>(index + 1) * rules.frameSeconds;

    // Input: the script's entries due in this frame, in file order.
    state.pointerReleased = false;
    while (state.nextEvent < script.size()) {
        const auto& entry = script[state.nextEvent];
        // A timed entry is compared with the start of the frame: one at 0.5 s is taken in frame
        // 30, which begins at 30/60 s. The small allowance absorbs rounding.
        bool due = entry.frame ? *entry.frame <= index : *entry.time <= state.time - rules.frameSeconds + 1e-9;
        // Reading stops at the first entry that is not due, even if a later one would be, so the
        // file's order holds.
        if (!due) {
            break;
        }
        ++state.nextEvent;
        switch (entry.type) {
        case Engine::InputScript::EventType::Down:
            state.pointerHeld = true;
            state.pointerScreen = entry.position;
            break;
        case Engine::InputScript::EventType::Move:
            state.pointerScreen = entry.position;
            break;
        case Engine::InputScript::EventType::Up:
            state.pointerHeld = false;
            state.pointerReleased = true;
            state.pointerScreen = entry.position;
            break;
        case Engine::InputScript::EventType::Back:
            break;
        }
    }

    state.accumulator += rules.frameSeconds;
    // At 60 frames a second and a step of 0.02 s there are five steps in six frames. Starting from
    // phase 0, the first frame has none and the next five have one each.
    while (state.accumulator + 1e-9 >= rules.stepSeconds) {
        state.accumulator -= rules.stepSeconds;
        FixedStep(state);
        // A decided play stops at once, so nothing later in the frame can overwrite the result or
        // its cause.
        if (state.result != PlayResult::None) {
            return;
        }
    }

    UpdateFrame(state);

    // Tasks: the touch machine's waits, the permission to draw, the win report and the clock.
    for (size_t i = 0; i < state.waits.size();) {
        // ReadTouch queues a wait in each frame it spends in PreTouch with a press or in
        // LateTouch, so several may be pending. They are applied in the order they were queued,
        // and one that ends later sets its state again.
        if (state.waits[i].endTime <= state.time + 1e-9) {
            state.touch = state.waits[i].state;
            state.waits.erase(state.waits.begin() + static_cast<std::ptrdiff_t>(i));
        } else {
            ++i;
        }
    }
    // The targetTime test keeps drawing off for good once the boy has reached the target, where
    // Contacts cleared canDraw.
    if (!state.canDraw && state.targetTime < 0 && state.time + 1e-9 >= rules.drawDelay) {
        state.canDraw = true;
    }
    // The win is tested before the clock, so it counts if both fall in the same frame.
    if (state.winPending && state.time + 1e-9 >= state.targetTime + rules.winEffectSeconds) {
        state.winPending = false;
        state.result = PlayResult::Won;
        state.resultFrame = state.frame;
        state.cause = "the boy reached the target";
        return;
    }
    // A timer of 30 runs out at 31 s of play, and 0 means no clock. Running out loses a classic
    // level but ends a bonus level as won.
    if (conditions.timer > 0 && state.time + 1e-9 >= conditions.timer + 1.0) {
        state.result = conditions.bonus ? PlayResult::Won : PlayResult::Lost;
        state.resultFrame = state.frame;
        state.cause = "the clock ran out";
        state.winPending = false;
    }
}

void PlaySimulator::Run(PlayState& state, const std::vector<Engine::InputScript::Entry>& script, int64_t lastFrame,
                        bool stopAtDoubt) const
{
    // Stops at a result, at lastFrame, at the first doubt if asked to, or when the script is used
    // up and the state has settled. The tests come before the frame, so a call on a finished state
    // changes nothing.
    while (state.result == PlayResult::None && state.frame < lastFrame) {
        if (stopAtDoubt && !state.doubts.empty()) {
            return;
        }
        if (state.nextEvent >= script.size() && state.Settled()) {
            return;
        }
        Frame(state, script);
    }
}

void PlaySimulator::FixedStep(PlayState& state) const
{
    // The order matters: Draw sets the velocity MovePencil uses, and boxes move before Contacts
    // tests them against the boy. Hazards is skipped after a fall into a hole, as the play is over
    // by then.
    Draw(state);
    MovePencil(state);
    MoveBoxes(state);
    Contacts(state);
    if (state.result == PlayResult::None) {
        Hazards(state);
    }
}

void PlaySimulator::Draw(PlayState& state) const
{
    // While drawing is not allowed the line is cut back to its first point in each step, so
    // nothing drawn earlier survives to be walked.
    if (!state.canDraw) {
        state.pencilShown = false;
        state.lineCanDraw = false;
        state.line.resize(1);
        return;
    }
    switch (state.touch) {
    case TouchState::PreTouch:
        if (!state.isClick) {
            return;
        }
        if (!state.lineDrawerOn) {
            state.lineDrawerOn = true;
            state.line.resize(1);
        }
        state.lineCanDraw = true;
        state.pencilShown = true;
        // The offset keeps the pencil from jumping to the pointer. With the line ending at (2, 2)
        // and a press at (5, 1) it is (3, -1); moving the pointer to (6, 1) then aims the pencil
        // at (3, 2).
        state.offset = state.mouse - state.line.back();
        state.pencil = state.line.back();
        return;
    case TouchState::OnTouch: {
        if (!state.lineCanDraw) {
            return;
        }
        Vector2 target = state.mouse - state.offset;
        Vector2 last = state.line.back();
        // Measured from the last point of the line, not from the pencil, so the velocity changes
        // direction only as points are added or the pointer moves.
        float d = Vector2::Distance(last, target);
        if (d <= rules.maxRangeToAddLine) {
            state.pencilVelocity = {};
            return;
        }
        Vector2 direction = (target - last).Normalized();
        // With a spacing of 0.1 and a lowest speed of 4, a target 0.5 away gives speed 5, while
        // one 0.3 away would give 3 and is raised to 4.
        state.pencilVelocity = direction * std::max(d / rules.maxRangeToAddLine, rules.pencilMoveSpeed);
        return;
    }
    case TouchState::LateTouch:
        // Lifting the pointer starts the walk. The pencil is hidden and the line closed in the
        // same step, so no point is added while the boy follows it.
        state.walking = true;
        state.lineCanDraw = false;
        state.pencilVelocity = {};
        state.pencilShown = false;
        return;
    }
}

void PlaySimulator::CloseObstacles(Vector2 position, std::vector<const Obstacle*>& out) const
{
    out.clear();
    auto cell = grid.CellAt(position);
    // Outside the grid there is no per-cell list, so the whole set of obstacles is returned. The
    // pointers lead into a vector that is filled in the constructor alone.
    if (!cell) {
        for (const auto& obstacle : obstacles) {
            out.push_back(&obstacle);
        }
        return;
    }
    for (size_t i : obstaclesByCell[static_cast<size_t>(cell->y * grid.Width() + cell->x)]) {
        out.push_back(&obstacles[i]);
    }
}

void PlaySimulator::MovePencil(PlayState& state) const
{
    if (!state.pencilShown) {
        return;
    }
    Vector2 delta = state.pencilVelocity * static_cast<float>(rules.stepSeconds);
    // Moves in parts of at most about 0.02 units, so a fast pencil cannot skip over a thin wall
    // between two tests. At 4.5 units a second a step covers 0.09 units and is split into 5 parts.
    int parts = std::max(1, static_cast<int>(std::ceil(delta.Magnitude() / 0.02f)));
    std::vector<const Obstacle*> close;
    for (int part = 0; part < parts; ++part) {
        state.pencil += delta / static_cast<float>(parts);
        CloseObstacles(state.pencil, close);
        for (const Obstacle* obstacle : close) {
            if (obstacle->kind == Obstacle::Kind::Gate && state.gateOpen[static_cast<size_t>(obstacle->gate)]) {
                continue;
            }
            // The pencil is pushed out and the play goes on, but touching a wall or a closed gate
            // is noted as a doubt, because the line then depends on the collision and not just on
            // the script.
            if (PushOut(state.pencil, rules.pencilRadius, obstacle->centre, obstacle->half)) {
                Doubt(state, "the pencil runs into a wall or gate near " + At(state.pencil));
            }
        }
        for (const auto& box : state.boxes) {
            // Boxes push the pencil away as well, without a doubt.
            PushOut(state.pencil, rules.pencilRadius, box.position, {rules.boxHalf, rules.boxHalf});
        }
    }
}

void PlaySimulator::MoveBoxes(PlayState& state) const
{
    std::vector<const Obstacle*> close;
    const Vector2 half{rules.boxHalf, rules.boxHalf};
    for (size_t b = 0; b < state.boxes.size(); ++b) {
        BoxState& box = state.boxes[b];
        if (!box.moving) {
            continue;
        }
        Vector2 previous = box.position;
        box.position += box.velocity * static_cast<float>(rules.stepSeconds);
        bool hit = false;
        bool offGrid = false;
        CloseObstacles(box.position, close);
        for (const Obstacle* obstacle : close) {
            if (obstacle->kind == Obstacle::Kind::Gate && state.gateOpen[static_cast<size_t>(obstacle->gate)]) {
                continue;
            }
            if (RectsOverlap(box.position, half, obstacle->centre, obstacle->half)) {
                hit = true;
                // Guns and other boxes can stop a box well off the middle of its cell. With half
                // sizes of 0.4 and 0.3, a gun one cell away lets the box come up to 0.3 past the
                // middle, and a centred box up to 0.2; a wall allows no more than 0.05.
                offGrid = offGrid || obstacle->kind == Obstacle::Kind::Gun;
            }
        }
        for (size_t other = 0; other < state.boxes.size(); ++other) {
            if (other != b && RectsOverlap(box.position, half, state.boxes[other].position, half)) {
                hit = true;
                offGrid = true;
            }
        }
        // Leaving the grid counts as a hit too, so the box goes back to its last position on it.
        if (!grid.CellAt(box.position)) {
            hit = true;
        }
        if (hit) {
            // It stops where it touched, frozen.
            box.position = previous;
            box.moving = false;
            box.velocity = {};
            // LaneLength compares this with the time of a shot to decide whether the box already
            // stood in its way.
            box.restSince = state.time;
            if (offGrid) {
                Doubt(state, "a box stops against another box or a gun at " + At(box.position));
            }
        }
    }
}

void PlaySimulator::Contacts(PlayState& state) const
{
    const float shift = tolerance.triggerShift;
    for (size_t i = 0; i < triggers.size(); ++i) {
        const Trigger& trigger = triggers[i];
        if (state.taken[i]) {
            continue;
        }
        // The shift makes contacts happen a little earlier or later, to try the play under both.
        // The hole keeps its exact reach, as near misses are handled by the margin in Hazards.
        float reach = trigger.reach + (trigger.kind == TriggerKind::Hole ? 0.0f : shift);
        bool inside = Vector2::Distance(state.boy, trigger.position) < reach;
        // A trigger acts only in the step where the boy enters it. Standing on it does nothing
        // more until he has left and come back.
        bool entered = inside && !state.overlapping[i];
        state.overlapping[i] = inside;
        if (!entered) {
            continue;
        }
        switch (trigger.kind) {
        case TriggerKind::Target:
            if (state.targetTime < 0) {
                state.targetTime = state.time;
                state.winPending = true;
                PlayerStop(state);
                state.canDraw = false;
                state.pencilShown = false;
                // The win is reported winEffectSeconds after the contact and the clock ends at
                // timer + 1. With an effect of 1 s and a timer of 30, reaching the target after
                // 29.5 s is too close to call.
                if (conditions.timer > 0 && !conditions.bonus &&
                    state.targetTime + rules.winEffectSeconds > conditions.timer + 1.0 - 0.5) {
                    Doubt(state, "the win comes within half a second of the end of the clock");
                }
                if (conditions.timer > 0 && conditions.bonus && state.targetTime > conditions.timer - 0.5) {
                    Doubt(state, "the target is reached within half a second of the end of the bonus clock");
                }
            }
            break;
        case TriggerKind::Hole:
            Lose(state, "the boy fell into the hole at " + At(trigger.position));
            return;
        case TriggerKind::Teleport:
            // The walk ends on a teleport even when it is not armed; only the jump depends on
            // that.
            PlayerStop(state);
            if (state.teleportArmed[i]) {
                if (trigger.partner < 0) {
                    Doubt(state, "the teleport at " + At(trigger.position) + " has no partner");
                    break;
                }
                state.boy = triggers[static_cast<size_t>(trigger.partner)].position;
                // Disarming the partner keeps the boy from being sent straight back when he
                // touches it on arrival. UpdateFrame arms it again once he has moved far enough
                // away.
                state.teleportArmed[static_cast<size_t>(trigger.partner)] = false;
                // PlayerStop put the line's start at the old place, so it has to be moved along
                // with the boy.
                state.line[0] = state.boy;
            }
            break;
        case TriggerKind::Button:
            if (state.buttonActive[i]) {
                state.buttonActive[i] = false;
                // A button works once and opens each gate of its number; gates do not close again.
                for (size_t g = 0; g < gates.size(); ++g) {
                    if (gates[g].number == trigger.number) {
                        state.gateOpen[g] = true;
                    }
                }
            }
            break;
        case TriggerKind::Light:
            state.taken[i] = true;
            ++state.lights;
            break;
        case TriggerKind::Coin:
            state.taken[i] = true;
            ++state.coins;
            break;
        case TriggerKind::Arrow:
            state.taken[i] = true;
            PlayerStop(state);
            break;
        }
    }

    const Vector2 half{rules.boxHalf, rules.boxHalf};
    for (auto& box : state.boxes) {
        bool touching = DistanceToRect(state.boy, box.position, half) < rules.boyRadius + shift;
        bool entered = touching && !box.touchingBoy;
        box.touchingBoy = touching;
        if (!entered) {
            continue;
        }
        PlayerStop(state);
        // Points from the box to the boy. The box is pushed the opposite way along the larger
        // component: a boy to its left sends it right, and equal components move it vertically.
        // Whether the way is free is found out by MoveBoxes in the next step.
        Vector2 d = (state.boy - box.position).Normalized();
        float s = rules.boxSpeed;
        box.velocity = std::fabs(d.x) <= std::fabs(d.y) ? Vector2{0, d.y > 0 ? -s : s} : Vector2{d.x > 0 ? -s : s, 0};
        box.moving = true;
    }
}

bool PlaySimulator::ThornPossiblyRaised(double time) const
{
    const double d = rules.thornActiveDelay, slack = tolerance.hazardSeconds + 0.02;
    for (int m = 0;; ++m) {
        // Thorns are up during the first half of each cycle. The window is widened by the slack
        // and by one frame for each change so far, as the timer may run over by up to a frame each
        // time. With a delay of 1.5 s, the second window before slack runs from about 2.97 to 4.55
        // s.
        double from = 2 * m * d - slack - (2 * m) * rules.frameSeconds;
        double to = (2 * m + 1) * d + slack + (2 * m + 1) * rules.frameSeconds;
        // Windows begin later and later, so once one starts after the given time none of the rest
        // can contain it. This needs a delay longer than one frame.
        if (from > time) {
            return false;
        }
        if (time <= to) {
            return true;
        }
    }
}

float PlaySimulator::LaneLength(const PlayState& state, const Gun& gun, double fireTime) const
{
    const float projectile = rules.projectileRadius;
    Cell cell = gun.cell;
    for (int step = 0;; ++step) {
        // The distance from the muzzle to the far edge of the current cell: -0.1 in the gun's own
        // cell, then 0.9, 1.9 and so on. With a wall behind the second cell after the gun, the
        // projectile's centre gets 1.9 - 0.05 - 0.12 = 1.73 units far.
        float edge = 0.5f + static_cast<float>(step) - rules.muzzleDistance;
        if (grid.Wall(cell, gun.shot)) {
            return edge - rules.wallHalfThickness - projectile;
        }
        if (const PlacedElement* gate = grid.GateOn(cell, gun.shot)) {
            for (size_t g = 0; g < gates.size(); ++g) {
                // An open gate is ignored and the search goes on into the next cell.
                if (gates[g].centre == gate->position && !state.gateOpen[g]) {
                    return edge - rules.gateHalfThickness - projectile;
                }
            }
        }
        Cell next = cell.Step(gun.shot);
        for (const auto& element : grid.At(next)) {
            if (element->id.kind == ElementKind::Gun) {
                return edge + 0.5f - rules.gunHalf - projectile;
            }
        }
        for (const auto& box : state.boxes) {
            // A box shortens the lane only if it is at rest and was so when the shot was fired. A
            // moving box is not counted on, which leaves the longer and more cautious lane.
            if (!box.moving && box.restSince <= fireTime && Vector2::Distance(box.position, grid.Centre(next)) < 0.5f) {
                return Vector2::Dot(box.position - gun.muzzle, gun.direction) - rules.boxHalf - projectile;
            }
        }
        cell = next;
    }
}

void PlaySimulator::Hazards(PlayState& state) const
{
    const float margin = tolerance.hazardMargin;
    for (size_t i = 0; i < triggers.size(); ++i) {
        // Passing within the margin without touching is not a loss here, but a slightly different
        // walk might fall in.
        if (triggers[i].kind == TriggerKind::Hole && !state.overlapping[i] &&
            Vector2::Distance(state.boy, triggers[i].position) < triggers[i].reach + margin) {
            Doubt(state, "the boy passes close to the hole at " + At(triggers[i].position));
        }
    }
    const Vector2 thornHalf{rules.thornHalf, rules.thornHalf};
    for (Vector2 thorn : thorns) {
        float distance = DistanceToRect(state.boy, thorn, thornHalf);
        // Touching a thorn that is up in this play loses. The wider test below asks whether it
        // could be up under slightly different timing or distance, and only raises a doubt.
        if (state.thornCollider && distance < rules.boyRadius) {
            Lose(state, "the boy touched the raised thorn at " + At(thorn));
            return;
        }
        if (distance < rules.boyRadius + margin && ThornPossiblyRaised(state.time)) {
            Doubt(state, "the boy is on the thorn at " + At(thorn) + " when it may be raised");
        }
    }
    const double period = rules.gunShootDelay, slack = tolerance.hazardSeconds;
    const float reach = rules.boyRadius + rules.projectileRadius + margin;
    for (const Gun& gun : guns) {
        for (int k = 0;; ++k) {
            // Shot k leaves somewhere between these two times, and the later bound grows by a
            // frame with each shot for the timer's overrun. As the earliest times rise with k, the
            // loop can end at the first shot that is still to come.
            double earliest = k * period - slack;
            double latest = k * period + 0.03 + k * rules.frameSeconds + slack;
            if (earliest > state.time) {
                break;
            }
            float length = LaneLength(state, gun, earliest);
            // The stretch of lane where the projectile may be now, from the latest to the earliest
            // firing. At speed 3, period 2 s and no slack, shot 1 lies between about 2.71 and 3
            // units from the muzzle at 3 s.
            float near = static_cast<float>(rules.projectileSpeed * (state.time - latest)) - 0.15f;
            float far = static_cast<float>(rules.projectileSpeed * (state.time - earliest));
            near = std::max(near, -0.15f);
            far = std::min(far, length);
            // The stretch has passed the end of the lane, so this shot is gone; a later one may
            // still be flying.
            if (near > far) {
                continue;
            }
            if (DistanceToSegment(state.boy, gun.muzzle + gun.direction * near, gun.muzzle + gun.direction * far) <
                reach) {
                // A projectile never loses the play outright, since its place is known only as a
                // range. One doubt per gun is enough for a step.
                Doubt(state, "a projectile of the gun at " + At(gun.muzzle - gun.direction * rules.muzzleDistance) +
                                 " may hit the boy");
                break;
            }
        }
    }
}

void PlaySimulator::UpdateFrame(PlayState& state) const
{
    // The touch is read before the walk, but it is the next physics step that acts on a new touch
    // state.
    ReadTouch(state);
    Walk(state);
    if (auto cell = grid.CellAt(state.boy); cell && *cell != state.lastCell) {
        // Counted on entering a cell, so standing in a lane or on a thorn adds nothing, while
        // coming back to it does.
        state.timedCrossings += IsTimedHazard(*cell) ? 1 : 0;
        state.lastCell = *cell;
    }
    // Taken before the flag may flip below, so the collider follows the thorn one frame later.
    state.thornCollider = state.thornActive;
    state.thornTimer += rules.frameSeconds;
    if (state.thornTimer + 1e-9 >= rules.thornActiveDelay) {
        // Set to zero instead of subtracting the delay, so a phase lasts a whole number of frames,
        // 90 for 1.5 s.
        state.thornTimer = 0;
        state.thornActive = !state.thornActive;
    }
    for (size_t i = 0; i < triggers.size(); ++i) {
        if (triggers[i].kind == TriggerKind::Teleport && !state.teleportArmed[i] &&
            Vector2::Distance(state.boy, triggers[i].position) > rules.teleportRearm) {
            state.teleportArmed[i] = true;
        }
    }
    // Points are added once per frame and only after the pencil has gone far enough, so
    // neighbouring points are never closer than the spacing.
    if (state.lineDrawerOn && state.lineCanDraw &&
        Vector2::Distance(state.pencil, state.line.back()) >= rules.maxRangeToAddLine) {
        state.line.push_back(state.pencil);
    }
}

void PlaySimulator::ReadTouch(PlayState& state) const
{
    // The release is applied before the held state, so lifting and pressing again within one frame
    // reads as one unbroken press, and a press lifted within its own frame is not seen.
    if (state.pointerReleased) {
        state.isClick = false;
    }
    if (state.pointerHeld) {
        state.isClick = true;
    }
    if (state.isClick) {
        // The position is updated only during a press; after a release the last one remains.
        state.mouse = ToLevel(state.pointerScreen);
    }
    switch (state.touch) {
    case TouchState::PreTouch:
        if (state.isClick) {
            state.waits.push_back({state.time + rules.touchWaitSeconds, TouchState::OnTouch});
        }
        break;
    case TouchState::OnTouch:
        if (!state.isClick) {
            // Counts a stroke at the moment the pointer is found lifted. Draw then starts the walk
            // in the next physics step.
            state.touch = TouchState::LateTouch;
            ++state.strokes;
        }
        break;
    case TouchState::LateTouch:
        state.waits.push_back({state.time + rules.touchWaitSeconds, TouchState::PreTouch});
        break;
    }
}

void PlaySimulator::Walk(PlayState& state) const
{
    if (!state.walking) {
        // While the boy stands, the line's start is tied to him, so the next stroke begins where
        // he is.
        state.line[0] = state.boy;
        return;
    }
    if (state.pointIndex >= state.line.size()) {
        PlayerStop(state);
        return;
    }
    Vector2 target = state.line[state.pointIndex];
    // The index moves on, but this frame still aims at the point just reached. With points 0.1
    // apart and a step of 0.06 the boy moves 0.06, then 0.04, then spends a frame switching: three
    // frames for each point.
    if (Vector2::Distance(state.boy, target) <= 0.001f) {
        ++state.pointIndex;
    }
    state.boy = Vector2::MoveTowards(state.boy, target, rules.playerStep);
}

void PlaySimulator::PlayerStop(PlayState& state) const
{
    // Drops the rest of the drawn line and leaves its start at the boy, so a contact cuts the walk
    // short and a new stroke is needed to go on.
    state.lineCanDraw = false;
    state.line.resize(1);
    state.line[0] = state.boy;
    state.pointIndex = 0;
    state.walking = false;
}

void PlaySimulator::Lose(PlayState& state, const std::string& cause) const
{
    // The first result stands; a later cause does not replace it.
    if (state.result != PlayResult::None) {
        return;
    }
    state.result = PlayResult::Lost;
    state.resultFrame = state.frame;
    state.cause = cause;
    state.winPending = false;
}

void PlaySimulator::Doubt(PlayState& state, const std::string& what) const
{
    // Keeps the first eight doubts, as one that lasts would otherwise add a message in each step.
    if (state.doubts.size() < 8) {
        std::ostringstream text;
        text.precision(3);
        text << std::fixed << "at " << state.time << " s: " << what;
        state.doubts.push_back(text.str());
    }
}

} // namespace Lanternfall::Levels
