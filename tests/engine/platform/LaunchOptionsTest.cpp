#include "engine/platform/LaunchOptions.h"
#include "engine/core/Exceptions.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace Engine;

namespace {

TEST(LaunchOptions, AcceptsEveryOptionInBothForms)
{
    LaunchOptions none = LaunchOptions::Parse({});
    EXPECT_FALSE(none.Headless);
    EXPECT_FALSE(none.Frames || none.Screenshot || none.DataDir || none.InputScript || none.Seed);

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
    EXPECT_EQ(LaunchOptions::Parse({"--screenshot=-odd.png"}).Screenshot, "-odd.png");
}

TEST(LaunchOptions, RejectsBadCommandLinesWithAMessageNamingTheProblem)
{
    struct Case {
        std::vector<std::string> arguments;
        std::string message;
    };
    const Case cases[] = {
        {{"--fullscreen"}, "unknown option \"--fullscreen\""},
        {{"-h"}, "unknown option \"-h\""},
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
        SCOPED_TRACE(joined);
        try {
            LaunchOptions::Parse(c.arguments);
            ADD_FAILURE() << "accepted";
        } catch (const ArgumentException& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
    }
}

} // namespace
