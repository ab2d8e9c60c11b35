/*
 * Decides for each level of a set whether its stored solution can stay or a new one must be
 * searched, and then rewrites the store. The index is read once into a map that the worker threads
 * only read. Workers draw level numbers from a shared counter and write to their own slots of
 * vectors sized beforehand, so no lock is needed. After the threads are joined, the proven slots
 * are gathered in play order and handed to SolutionStore::Write.
 */
#include "tools/levels/SolveRound.h"

#include "tools/levels/TextFile.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <map>
#include <thread>

namespace Lanternfall::Levels {

namespace {

// This is the form the levels in SolveRequest::only are given in, such as "classic:12" or
// "bonus:4".
std::string Spec(const LevelSet::Entry& entry)
{
    return std::string(entry.kind == LevelTable::Kind::Classic ? "classic:" : "bonus:") +
           std::to_string(entry.level->level.LevelID);
}

// A stored script of the level as it is now that still proves; its text, or empty.
std::string StillProven(const Solver& solver, const std::string& folder, StoredSolution& solution)
{
    // Only the script name is taken from the solution. Its summary is filled afresh by the replay,
    // so the figures stored in the index are not carried over.
    const std::string path = folder + "/" + solution.script;
    try {
        std::string text = TextFile::Read(path);
        auto script = Engine::InputScript::Parse(text, path);
        std::vector<std::string> problems;
        if (solver.Prove(script.Entries(), problems, &solution.summary)) {
            return text;
        }
    } catch (const std::exception&) {
        // An unreadable script is no solution: the level is searched again.
    }
    return {};
}

} // namespace

std::vector<SolveOutcome> SolveRound::Run(const LevelSet& set, const SolveRequest& request)
{
    const auto order = set.PlayOrder();
    std::map<std::string, StoredSolution> stored;
    if (!request.fresh && std::filesystem::exists(request.solutions + "/" + SolutionStore::IndexName)) {
        for (const auto& solution : SolutionStore::ReadIndex(request.solutions)) {
            // Keyed by file name, which encodes both kind and level. If the index lists a name
            // twice, the first entry stays.
            stored.emplace(solution.script, solution);
        }
    }

    std::vector<SolveOutcome> outcomes(order.size());
    std::vector<StoredSolution> solutions(order.size());
    std::vector<std::string> scripts(order.size());
    auto solveOne = [&](size_t i) {
        const auto& entry = order[i];
        SolveOutcome& outcome = outcomes[i];
        auto problems = LevelChecks::Level(entry.level->level, entry.kind == LevelTable::Kind::Bonus, set.tables);
        if (!problems.empty()) {
            outcome.message = "not solved, the level has problems: " + problems.front();
            return;
        }
        auto solver = set.SolverFor(entry);
        StoredSolution& solution = solutions[i];
        solution.kind = entry.kind;
        solution.level = entry.level->level.LevelID;
        solution.script = SolutionStore::ScriptName(entry.kind, solution.level);
        solution.digest = entry.level->digest;
        // With fresh set, every level counts as asked for, whatever only holds.
        const bool again = request.fresh || request.only.contains(Spec(entry));
        auto kept = stored.find(solution.script);
        // The digest is compared first, so a script proven for a changed level is not even
        // replayed.
        if (!again && kept != stored.end() && kept->second.digest == solution.digest) {
            scripts[i] = StillProven(*solver, request.solutions, solution);
            if (!scripts[i].empty()) {
                outcome.proven = outcome.kept = true;
                outcome.summary = solution.summary;
                outcome.message = "kept";
                return;
            }
        }
        // A level outside only gets here when its stored solution is absent, outdated or no longer
        // proves. It stays unproven, and so drops out of the store.
        if (!request.only.empty() && !again) {
            outcome.message = "left out (not in --only), with no current solution";
            return;
        }
        std::string why;
        const auto started = std::chrono::steady_clock::now();
        auto found = solver->Solve(request.search, why);
        const auto took =
            std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - started);
        if (!found) {
            outcome.message = "no proven solution (" + std::to_string(took.count()) + " ms): " + why;
            return;
        }
        solution.summary = found->summary;
        scripts[i] = StrokeScript::ToJson(found->script);
        outcome.proven = true;
        outcome.summary = found->summary;
        outcome.message = "solved in " + std::to_string(took.count()) + " ms";
    };
    std::atomic<size_t> next{0};
    auto work = [&]() {
        // The atomic increment hands each index to exactly one thread, and a thread ends when it
        // draws a number past the last level.
        for (size_t i = next++; i < order.size(); i = next++) {
            // Set before the attempt, so that a level that throws can still be identified in its
            // outcome.
            outcomes[i].entry = order[i];
            try {
                solveOne(i);
            } catch (const std::exception& e) {
                // An exception leaving a thread would end the program, so it becomes the outcome
                // of this level alone and the thread goes on to the next.
                outcomes[i].proven = false;
                outcomes[i].message = std::string("not solved: ") + e.what();
            }
        }
    };
    std::vector<std::thread> threads;
    // Zero or negative jobs still start one thread.
    for (int j = 0; j < std::max(1, request.jobs); ++j) {
        threads.emplace_back(work);
    }
    for (auto& thread : threads) {
        thread.join();
    }

    std::vector<StoredSolution> proven;
    std::vector<std::string> provenScripts;
    for (size_t i = 0; i < order.size(); ++i) {
        if (outcomes[i].proven) {
            proven.push_back(solutions[i]);
            provenScripts.push_back(scripts[i]);
        }
    }
    // Runs even when nothing was proven, which leaves an index without levels.
    SolutionStore::Write(request.solutions, proven, provenScripts);
    return outcomes;
}

} // namespace Lanternfall::Levels
