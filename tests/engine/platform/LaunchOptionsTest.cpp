/*
 * Tests the command line at three levels. Parse turns arguments into options or throws an
 * ArgumentException, CheckPaths looks at the files they name, and Read does both for the program's
 * start, writing messages to the two streams it is given and returning either options or an exit
 * code. The display test changes environment variables of the whole process and puts them back at
 * its end, while the path test works in a temporary folder of its own.
 */
#include "engine/platform/LaunchOptions.h"
#include "engine/core/Exceptions.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

using namespace Engine;

namespace {

TEST(LaunchOptions, AcceptsEveryOptionInBothForms)
{
    LaunchOptions none = LaunchOptions::Parse({});
    EXPECT_FALSE(none.Headless);
    // An option that was not given is empty, which differs from zero: "--frames=0" below yields a
    // value that is present and equals 0.
    EXPECT_FALSE(none.Frames || none.Screenshot || none.DataDir || none.InputScript || none.Seed);

    // The first entry is the program's name. The form with a count and an array has to skip it, or
    // it would be refused as an unexpected argument.
    const char* argv[] = {"lanternfall",
                          "--headless",
                          "--frames",
                          "120",
                          "--screenshot=shot.png",
                          "--data-dir",
                          "/tmp/d x",
                          "--input-script=in.json",
                          "--seed",
                          "18446744073709551615"};
    // The value with a space must arrive whole, and the seed is 2^64 - 1, the largest an unsigned
    // 64-bit number can hold.
    LaunchOptions all = LaunchOptions::Parse(static_cast<int>(std::size(argv)), argv);
    EXPECT_TRUE(all.Headless);
    EXPECT_EQ(all.Frames, 120);
    EXPECT_EQ(all.Screenshot, "shot.png");
    EXPECT_EQ(all.DataDir, "/tmp/d x");
    EXPECT_EQ(all.InputScript, "in.json");
    EXPECT_EQ(all.Seed, 18446744073709551615ull);

    EXPECT_EQ(LaunchOptions::Parse({"--frames=0"}).Frames, 0);
    EXPECT_FALSE(none.Network);
    EXPECT_EQ(LaunchOptions::Parse({"--network", "off@30,on@90"}).Network,
              (std::vector<ReachabilityChange>{{30, NetworkReachability::NotReachable},
                                               {90, NetworkReachability::ReachableViaLocalAreaNetwork}}));
    // After an equals sign a leading dash belongs to the value. As a separate argument,
    // "--headless" following "--frames" counts as a missing value instead, as the next test shows.
    EXPECT_EQ(LaunchOptions::Parse({"--screenshot=-odd.png"}).Screenshot, "-odd.png");
}

TEST(LaunchOptions, RejectsBadCommandLinesWithAMessageNamingTheProblem)
{
    // The message is looked for as a part of the exception's text, so some cases give only its
    // tail.
    struct Case {
        std::vector<std::string> arguments;
        std::string message;
    };
    // Numbers are tried one past their limit: 2147483648 is 2^31 and 18446744073709551616 is 2^64.
    // A plus sign, a leading space and trailing letters are refused too, although the C library's
    // strtol family would let them through.
    const Case cases[] = {
        {{"--fullscreen"}, "unknown option \"--fullscreen\""},
        {{"-x"}, "unknown option \"-x\""},
        {{"level3"}, "unexpected argument \"level3\""},
        {{"--headless=yes"}, "--headless takes no value"},
        {{"--frames"}, "--frames needs a value"},
        {{"--frames", "--headless"}, "--frames needs a value"},
        {{"--data-dir="}, "--data-dir needs a value"},
        {{"--frames", "ten"}, "--frames: \"ten\" is not a whole number from 0 to 2147483647"},
        {{"--frames", "-5"}, "--frames: \"-5\" is not a whole number"},
        {{"--frames", "+5"}, "is not a whole number"},
        {{"--frames", "12x"}, "is not a whole number"},
        {{"--frames", "2147483648"}, "is not a whole number"},
        {{"--seed", "18446744073709551616"}, "--seed: \"18446744073709551616\" is not a whole number"},
        {{"--seed", "0x10"}, "is not a whole number"},
        {{"--seed", " 1"}, "is not a whole number"},
        {{"--seed", "1", "--seed", "2"}, "--seed is given more than once"},
        {{"--network", "off"}, "--network: network schedule item \"off\": no '@'"},
        {{"--network=on@1,gone@2"}, "--network: network schedule item \"gone@2\": unknown state"},
    };
    for (const Case& c : cases) {
        std::string joined;
        for (const auto& a : c.arguments) {
            joined += a + " ";
        }
        // Adds the arguments to a failure message, since all cases fail on the same lines.
        SCOPED_TRACE(joined);
        try {
            LaunchOptions::Parse(c.arguments);
            // Reached only when nothing was thrown. It marks the test as failed and lets the loop
            // go on to the next case.
            ADD_FAILURE() << "accepted";
        } catch (const ArgumentException& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
    }
}

TEST(LaunchOptions, HelpListsEveryOptionAndStopsTheRun)
{
    // Help wins wherever it stands: even the unknown option in front of it in the last case must
    // not throw.
    for (const std::vector<std::string>& arguments :
         {std::vector<std::string>{"--help"}, {"-h"}, {"--frames", "3", "-h"}, {"--nonsense", "--help"}}) {
        EXPECT_TRUE(LaunchOptions::Parse(arguments).Help);
    }
    const char* argv[] = {"lanternfall", "--help"};
    std::ostringstream out;
    std::ostringstream err;
    LaunchCommandLine read = LaunchOptions::Read(2, argv, out, err);
    // Empty options tell the caller not to start the game. Help was asked for, so the exit code is
    // 0 and the text goes to out, not to err.
    EXPECT_FALSE(read.options);
    EXPECT_EQ(read.exitCode, 0);
    EXPECT_TRUE(err.str().empty());
    for (const char* option : {"--headless", "--frames N", "--screenshot FILE", "--data-dir DIR", "--input-script FILE",
                               "--seed N", "--help, -h"}) {
        // The two leading spaces make the search match an indented entry of the list, not a
        // mention of the option within a sentence.
        EXPECT_NE(out.str().find(std::string("  ") + option), std::string::npos) << option;
    }
}

// The files an option names are checked before anything runs, so that a long run does not end in a failed
// save or start with a misleading error.
TEST(LaunchOptions, ThePathsOfTheOptionsAreCheckedBeforeTheRun)
{
    // A writable array and not a pointer to a literal, because mkdtemp puts the unique name in
    // place of the X's.
    char pattern[] = "/tmp/lf-options-XXXXXX";
    const std::filesystem::path folder = ::mkdtemp(pattern);
    const std::string script = (folder / "script.json").string();
    // The unnamed stream is closed at the end of this statement, so the file is complete before
    // the cases use it.
    std::ofstream(script) << "{}";
    struct Case {
        std::vector<std::string> arguments;
        std::string message; // empty: accepted
    };
    // A screenshot need not exist yet, but the folder it goes into must, and a bare name has no
    // folder to check. An input script has to exist already and be a file.
    const Case cases[] = {
        {{"--screenshot", (folder / "shot.png").string()}, ""},
        {{"--screenshot", "relative-shot.png"}, ""},
        {{"--screenshot", (folder / "missing" / "shot.png").string()},
         "--screenshot: the folder " + (folder / "missing").string() + " does not exist"},
        {{"--screenshot", (folder / "script.json" / "shot.png").string()}, script + " is not a folder"},
        {{"--screenshot", folder.string()}, "is a folder"},
        {{"--input-script", script}, ""},
        {{"--input-script", folder.string()}, "--input-script: " + folder.string() + " is a folder"},
        {{"--input-script", (folder / "none.json").string()}, "does not exist"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments.back());
        // Stays empty when nothing is thrown, so accepted and refused cases can be judged from the
        // same variable.
        std::string message;
        try {
            LaunchOptions::Parse(c.arguments).CheckPaths();
        } catch (const ArgumentException& e) {
            message = e.what();
        }
        if (c.message.empty()) {
            EXPECT_EQ(message, "");
        } else {
            EXPECT_NE(message.find(c.message), std::string::npos) << message;
        }
    }

    // Kept in a named string because argv below holds only a pointer into it, which must stay
    // valid until Read returns.
    const std::string missing = (folder / "missing" / "shot.png").string();
    const char* argv[] = {"lanternfall", "--headless", "--screenshot", missing.c_str()};
    std::ostringstream out;
    std::ostringstream err;
    LaunchCommandLine read = LaunchOptions::Read(4, argv, out, err);
    EXPECT_FALSE(read.options);
    // A refused command line gives 2, where help gives 0. Both the problem and the usage text go
    // to err.
    EXPECT_EQ(read.exitCode, 2);
    EXPECT_NE(err.str().find("does not exist"), std::string::npos) << err.str();
    EXPECT_NE(err.str().find(LaunchOptions::Usage()), std::string::npos);
    std::filesystem::remove_all(folder);
}

TEST(LaunchOptions, WithoutADisplayTheRunIsHeadlessAndSaysSoOnce)
{
    const char* saved[] = {std::getenv("DISPLAY"), std::getenv("WAYLAND_DISPLAY")};
    // The texts are copied before the variables are changed, since the pointers from getenv may
    // not outlive that. Later the pointers serve only to tell whether a variable was set at all.
    const std::string values[] = {saved[0] ? saved[0] : "", saved[1] ? saved[1] : ""};
    ::unsetenv("DISPLAY");
    ::unsetenv("WAYLAND_DISPLAY");
    struct Case {
        std::vector<const char*> argv;
        std::string said; // empty: nothing
    };
    // The notice fits the arguments: without a frame count it says how to stop the game, with one
    // it says when the game stops. If headless was asked for, nothing is said.
    const Case cases[] = {
        {{"lanternfall"},
         "no display found (neither DISPLAY nor WAYLAND_DISPLAY is set), so the game runs headless, "
         "without a window; press Ctrl+C to stop it\n"},
        {{"lanternfall", "--frames", "5"}, "it stops after 5 frames\n"},
        {{"lanternfall", "--headless"}, ""},
    };
    for (const Case& c : cases) {
        std::ostringstream out;
        std::ostringstream err;
        LaunchCommandLine read = LaunchOptions::Read(static_cast<int>(c.argv.size()), c.argv.data(), out, err);
        ASSERT_TRUE(read.options);
        // Holds in all three cases, whether the option was given or the display is missing.
        EXPECT_TRUE(read.options->Headless);
        const std::string said = err.str();
        if (c.said.empty()) {
            EXPECT_EQ(said, "");
        } else {
            EXPECT_NE(said.find(c.said), std::string::npos) << said;
            EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << "one line";
        }
    }
    ::setenv("DISPLAY", ":99", 1);
    std::ostringstream out;
    std::ostringstream err;
    const char* argv[] = {"lanternfall"};
    // DISPLAY alone is enough to keep the window; WAYLAND_DISPLAY is still unset here.
    EXPECT_FALSE(LaunchOptions::Read(1, argv, out, err).options->Headless);
    for (int i = 0; i < 2; ++i) {
        const char* name = i == 0 ? "DISPLAY" : "WAYLAND_DISPLAY";
        // A variable that was not set before is removed, not set to an empty text, so later tests
        // in this process find the environment as it was.
        if (saved[i] != nullptr) {
            ::setenv(name, values[i].c_str(), 1);
        } else {
            ::unsetenv(name);
        }
    }
}

} // namespace
