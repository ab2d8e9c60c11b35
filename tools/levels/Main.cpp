// lanternfall_levels: the level tool. Builds the level tables from their designs, checks them, searches and
// proves a solution of every level as an input script, replays the stored solutions, and draws the set's
// contact sheet. Run from the repository's root (the defaults are relative to it); tools/levels/update.sh runs
// the whole round.
#include "engine/core/Exceptions.h"
#include "tools/levels/ContactSheet.h"
#include "tools/levels/LevelDesign.h"
#include "tools/levels/LevelSet.h"
#include "tools/levels/SolutionStore.h"
#include "tools/levels/SolveRound.h"
#include "tools/levels/TextFile.h"

#include <algorithm>
#include <filesystem>
#include <iostream>
#include <map>
#include <set>
#include <sstream>
#include <thread>

namespace {

using namespace Lanternfall::Levels;

// Printed to the error stream whenever main or a command returns 2, so a new option has to be
// added both here and in main's parsing loop.
constexpr const char* Usage = R"(usage: lanternfall_levels <command> [options]
  build   [--designs DIR] [--tables DIR]    write ClassicLevelData.csv and BonusLevelData.csv from the designs
  check   [--tables DIR]                    list every problem of the level tables
  solve   [--tables DIR] [--solutions DIR] [--jobs N] [--fresh] [--only classic:N,bonus:N,...]
                                            prove a solution of every level and store it; a stored solution
                                            of an unchanged level that still proves is kept unless --fresh;
                                            with --only, only those levels are searched again
  verify  [--tables DIR] [--solutions DIR]  replay every stored solution in the play model
  sheet   [--tables DIR] [--solutions DIR] [--art DIR] [--levels A-B] [--zoom 1-6] --out FILE.png
                                            draw every level (or classic levels A to B and the bonus
                                            levels after them) on one picture, with its solution
  show    [--tables DIR] classic|bonus ID   print a level as a design
defaults: --designs tools/levels/designs  --tables assets/Resources/BlueprintData
          --solutions tests/data/levels/solutions  --art assets/art
exit status: 0 done, 1 problems found (listed), 2 wrong usage)";

// Filled once by main and then passed to the commands as const. The defaults stand for options
// that are not given, and a command ignores the options it has no use for.
struct Options {
    std::string command;
    std::string designs = "tools/levels/designs";
    std::string tables = "assets/Resources/BlueprintData";
    std::string solutions = "tests/data/levels/solutions";
    std::string art = "assets/art";
    std::string out;
    // hardware_concurrency may return 0 when the count is unknown, so at least one job is asked
    // for.
    int jobs = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    bool fresh = false;
    // Items as typed, such as "classic:3"; they are handed to the solve round without being
    // checked here.
    std::set<std::string> only;
    int zoom = 1;
    int firstLevel = 1;
    // Large enough to act as no upper limit when --levels is not given.
    int lastLevel = 1 << 30;
    // Arguments that are neither options nor option values, in order; show takes its kind and id
    // from here.
    std::vector<std::string> rest;
};

std::string Name(const LevelSet::Entry& entry)
{
    return LevelChecks::Name(entry.level->level.LevelID, entry.kind == LevelTable::Kind::Bonus);
}

// Goes through the classic designs, then the bonus ones, and writes one table for each. A rejected
// design is reported and left out while the rest of its table is still written, so the status of 1
// is what tells the caller that the table is incomplete.
int Build(const Options& options)
{
    int status = 0;
    for (bool bonus : {false, true}) {
        const std::string source = options.designs + (bonus ? "/bonus.txt" : "/classic.txt");
        auto designs = LevelDesigns::Parse(TextFile::Read(source), source);
        // Keyed by id, so the table comes out in id order however the designs are arranged in the
        // text.
        std::map<int, BlueprintLocal::LevelDataRecord> records;
        for (const auto& design : designs) {
            if (design.bonus != bonus) {
                std::cerr << source << ":" << design.line << ": a " << (bonus ? "classic" : "bonus")
                          << " design in the " << (bonus ? "bonus" : "classic") << " designs\n";
                status = 1;
                continue;
            }
            // emplace leaves the first design of an id in place and reports the second, so the
            // later text does not replace the earlier one.
            if (!records.emplace(design.id, LevelDesigns::ToRecord(design)).second) {
                std::cerr << source << ":" << design.line << ": level " << design.id << " is designed twice\n";
                status = 1;
            }
        }
        std::vector<BlueprintLocal::LevelDataRecord> rows;
        for (const auto& [id, record] : records) {
            rows.push_back(record);
        }
        const std::string table = options.tables + (bonus ? "/BonusLevelData.csv" : "/ClassicLevelData.csv");
        TextFile::Write(table, LevelDesigns::TableText(rows, bonus));
        std::cout << "wrote " << table << " with " << rows.size() << " levels\n";
    }
    return status;
}

// Problems go to standard output as the command's result, followed by a summary line that is
// printed even when there are none. A table that cannot be read at all throws out of Load and is
// reported by main instead.
int Check(const Options& options)
{
    LevelSet set = LevelSet::Load(options.tables);
    auto problems = LevelChecks::Set(set.classic, set.bonus, set.tables);
    for (const auto& problem : problems) {
        std::cout << problem << "\n";
    }
    std::cout << set.classic.size() << " classic and " << set.bonus.size() << " bonus levels, " << problems.size()
              << " problems\n";
    return problems.empty() ? 0 : 1;
}

// Passes the options on as a request and reports each outcome that comes back. One unproven level
// does not stop the others, but it turns the exit status to 1.
int Solve(const Options& options)
{
    LevelSet set = LevelSet::Load(options.tables);
    SolveRequest request;
    request.solutions = options.solutions;
    request.jobs = options.jobs;
    request.fresh = options.fresh;
    request.only = options.only;
    int proven = 0;
    int failed = 0;
    for (const auto& outcome : SolveRound::Run(set, request)) {
        if (!outcome.proven) {
            ++failed;
            std::cout << Name(outcome.entry) << ": " << outcome.message << "\n";
            continue;
        }
        ++proven;
        const auto& s = outcome.summary;
        // Coins, lights and timed crossings are mentioned only when they are not zero, which keeps
        // the lines of plain levels short.
        std::cout << Name(outcome.entry) << ": " << outcome.message << ", " << s.strokes << " strokes, target at "
                  << s.targetSeconds << " s" << (s.coins ? ", " + std::to_string(s.coins) + " coins" : "")
                  << (s.lights ? ", " + std::to_string(s.lights) + " lights" : "")
                  << (s.timedCrossings ? ", " + std::to_string(s.timedCrossings) + " timed crossings" : "") << "\n";
    }
    std::cout << proven << " solutions written to " << options.solutions << ", " << failed
              << " levels without a proven solution\n";
    return failed == 0 ? 0 : 1;
}

// Replays what is stored without searching. A level fails when it has no solution, when its digest
// differs from the stored one or when the replay does not prove; the loop goes on after each of
// these, so one run lists them together. An exception, for example from an unsound grid in
// SolverFor, ends the whole run through main.
int Verify(const Options& options)
{
    LevelSet set = LevelSet::Load(options.tables);
    std::map<std::string, StoredSolution> stored;
    for (const auto& solution : SolutionStore::ReadIndex(options.solutions)) {
        // The script name is the key because it can be worked out from a level's kind and id
        // alone.
        stored.emplace(solution.script, solution);
    }
    int failed = 0;
    for (const auto& entry : set.PlayOrder()) {
        const std::string name = Name(entry);
        auto it = stored.find(SolutionStore::ScriptName(entry.kind, entry.level->level.LevelID));
        if (it == stored.end()) {
            std::cout << name << ": no stored solution\n";
            ++failed;
            continue;
        }
        // Compared before the replay: a script proven on an earlier form of the level says nothing
        // about the current one, even if it happened to pass.
        if (it->second.digest != entry.level->digest) {
            std::cout << name << ": the level changed since its solution was proven\n";
            ++failed;
            continue;
        }
        const std::string path = options.solutions + "/" + it->second.script;
        auto script = Engine::InputScript::LoadFile(path);
        std::vector<std::string> problems;
        if (!set.SolverFor(entry)->Prove(script.Entries(), problems)) {
            // Relies on Prove leaving at least one problem whenever it returns false.
            std::cout << name << ": " << problems.front() << "\n";
            ++failed;
        }
    }
    std::cout << failed << " levels failed\n";
    return failed == 0 ? 0 : 1;
}

// Draws the chosen levels with or without stored solutions. A missing, outdated or unusable
// solution just leaves the walks empty, because the sheet is also useful while levels are still
// being designed.
int Sheet(const Options& options)
{
    if (options.out.empty()) {
        std::cerr << "lanternfall_levels: sheet needs --out FILE.png\n" << Usage << "\n";
        return 2;
    }
    LevelSet set = LevelSet::Load(options.tables);
    std::map<std::string, StoredSolution> stored;
    // ReadIndex is called only when the index is there, so a set that has not been solved yet can
    // still be drawn.
    if (std::filesystem::exists(options.solutions + "/" + SolutionStore::IndexName)) {
        for (const auto& solution : SolutionStore::ReadIndex(options.solutions)) {
            stored.emplace(solution.script, solution);
        }
    }
    std::vector<SheetLevel> levels;
    for (const auto& entry : set.PlayOrder()) {
        // Bonus levels share the id of the classic level before them, so one range picks both: 5-6
        // gives classic 5, bonus 5, classic 6 and bonus 6, as far as they exist.
        if (entry.level->level.LevelID < options.firstLevel || entry.level->level.LevelID > options.lastLevel) {
            continue;
        }
        SheetLevel sheet{entry.level->level, entry.kind == LevelTable::Kind::Bonus, "", {}};
        // A character without a referent leaves the target sprite name empty.
        if (const auto* referent = set.tables.referents.TryGetValue(entry.level->level.Character)) {
            sheet.targetSprite = referent->TargetID;
        }
        // The proven solution's walks, when the level has one for its current form.
        auto solution = stored.find(SolutionStore::ScriptName(entry.kind, entry.level->level.LevelID));
        // The cheap tests come first. The level check has to pass before SolverFor is called,
        // since SolverFor throws on an unsound grid and would end the whole drawing.
        if (solution != stored.end() && solution->second.digest == entry.level->digest &&
            LevelChecks::Level(entry.level->level, sheet.bonus, set.tables).empty()) {
            auto script = Engine::InputScript::LoadFile(options.solutions + "/" + solution->second.script);
            sheet.walks = set.SolverFor(entry)->Walks(script.Entries());
        }
        levels.push_back(sheet);
    }
    ContactSheet::Draw(levels, options.art, options.out, options.zoom);
    std::cout << "drew " << levels.size() << " levels on " << options.out << "\n";
    return 0;
}

// Looks the level up in one table and prints its record as design text, the form that build reads.
// The arguments are tested before the tables are loaded, so wrong usage returns 2 without touching
// a file.
int Show(const Options& options)
{
    if (options.rest.size() != 2 || (options.rest[0] != "classic" && options.rest[0] != "bonus")) {
        std::cerr << "lanternfall_levels: show needs classic|bonus and a level id\n" << Usage << "\n";
        return 2;
    }
    LevelSet set = LevelSet::Load(options.tables);
    const bool bonus = options.rest[0] == "bonus";
    for (const auto& level : bonus ? set.bonus : set.classic) {
        // The id is compared as text, so nothing typed has to be parsed: "7" finds level 7, while
        // "07" or "x" finds none and ends in the message below.
        if (std::to_string(level.level.LevelID) == options.rest[1]) {
            std::cout << LevelDesigns::ToText(LevelDesigns::FromRecord(level.record, bonus));
            return 0;
        }
    }
    std::cerr << "lanternfall_levels: no " << options.rest[0] << " level " << options.rest[1] << "\n";
    return 1;
}

} // namespace

// Parses the arguments in one pass, then runs the command. Faults in the arguments return 2 with
// the usage text; exceptions from a command return 1 with their message alone.
int main(int argc, char** argv)
{
    Options options;
    std::vector<std::string> args(argv + 1, argv + argc);
    if (args.empty()) {
        std::cerr << Usage << "\n";
        return 2;
    }
    options.command = args[0];
    for (size_t i = 1; i < args.size(); ++i) {
        // Takes the argument after the option and moves i onto it, so the loop does not read the
        // value again as an option. The test on i + 1 keeps a trailing option such as "--out" from
        // reading past the end.
        auto value = [&](std::string& target) {
            if (i + 1 >= args.size()) {
                throw std::invalid_argument(args[i] + " needs a value");
            }
            target = args[++i];
        };
        // The try block covers one argument at a time, so a missing value, an unknown option and a
        // number that std::stoi rejects end in the same usage message.
        try {
            if (args[i] == "--designs") {
                value(options.designs);
            } else if (args[i] == "--tables") {
                value(options.tables);
            } else if (args[i] == "--solutions") {
                value(options.solutions);
            } else if (args[i] == "--art") {
                value(options.art);
            } else if (args[i] == "--out") {
                value(options.out);
            } else if (args[i] == "--jobs") {
                std::string jobs;
                value(jobs);
                options.jobs = std::stoi(jobs);
            } else if (args[i] == "--fresh") {
                options.fresh = true;
            } else if (args[i] == "--zoom") {
                std::string zoom;
                value(zoom);
                options.zoom = std::stoi(zoom);
            } else if (args[i] == "--levels") {
                std::string range;
                value(range);
                // Split at the first dash: "3-7" gives 3 and 7. An empty side, as in "3-", makes
                // std::stoi throw and so counts as wrong usage.
                auto dash = range.find('-');
                if (dash == std::string::npos) {
                    throw std::invalid_argument("--levels needs A-B");
                }
                options.firstLevel = std::stoi(range.substr(0, dash));
                options.lastLevel = std::stoi(range.substr(dash + 1));
            } else if (args[i] == "--only") {
                std::string list;
                value(list);
                std::stringstream items(list);
                // "classic:3,bonus:3" becomes two items; the set drops repeated ones.
                for (std::string item; std::getline(items, item, ',');) {
                    options.only.insert(item);
                }
            } else if (args[i].rfind("--", 0) == 0) {
                throw std::invalid_argument("unknown option " + args[i]);
            } else {
                // Kept without complaint here, since only the command knows how many plain
                // arguments it takes.
                options.rest.push_back(args[i]);
            }
        } catch (const std::exception& e) {
            std::cerr << "lanternfall_levels: " << e.what() << "\n" << Usage << "\n";
            return 2;
        }
    }
    try {
        if (options.command == "build") {
            return Build(options);
        }
        if (options.command == "check") {
            return Check(options);
        }
        if (options.command == "solve") {
            return Solve(options);
        }
        if (options.command == "verify") {
            return Verify(options);
        }
        if (options.command == "sheet") {
            return Sheet(options);
        }
        if (options.command == "show") {
            return Show(options);
        }
        std::cerr << "lanternfall_levels: unknown command " << options.command << "\n" << Usage << "\n";
        return 2;
    } catch (const std::exception& e) {
        std::cerr << "lanternfall_levels: " << e.what() << "\n";
        return 1;
    }
}
