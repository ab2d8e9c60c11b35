/*
 * Checks which pairs of layers meet, both by stepping a small physics world and by reading the
 * matrix straight after a settings file is loaded. The stepped tests set ignored pairs through
 * Physics2D and count the enters and exits that ContactLog records, so they see the matrix through
 * its effect on contacts. The loading tests feed JSON text or a file path to Physics2D, then query
 * layer names and pairs. Names and matrix are both reached through static calls rather than an
 * object the test owns, so the fixtures put the names back after each test.
 */
#include "PhysicsTestSupport.h"

#include "engine/core/Exceptions.h"
#include "engine/scene/LayerMask.h"

#include <fstream>

using namespace Engine;
using namespace PhysicsTests;

namespace {

class CollisionMatrixTest : public PhysicsTest {
protected:
    void TearDown() override
    {
        // Names loaded by one test would still be there for the next in the same process. The
        // bad-file cases need this most: they expect "Fresh" to be unknown after a failed load.
        // Layers below 8 are left alone, since built-in names such as "UI" must stay taken.
        for (int layer = 8; layer < 32; ++layer) {
            LayerMask::SetLayerName(layer, "");
        }
        // The override replaces the base version, so the world's own teardown runs only because it
        // is called here.
        PhysicsTest::TearDown();
    }
};

// A ball on layer 8 runs into a wall on layer 9 (a solid one, then a trigger).
struct PairCase {
    const char* name;
    // Sets layers 8 and 9 to ignore each other before either object exists.
    bool ignore;
    // Makes the wall a trigger, which reports the ball but does not stop it.
    bool trigger;
};

class MatrixPairTest : public CollisionMatrixTest, public ::testing::WithParamInterface<PairCase> {};

TEST_P(MatrixPairTest, TheMatrixDecidesWhetherAPairMeets)
{
    const PairCase& c = GetParam();
    if (c.ignore) {
        Physics2D::IgnoreLayerCollision(8, 9);
    }
    GameObject& wall = StaticBox("Wall", {2, 0}, {0.2f, 4}, c.trigger);
    wall.SetLayer(9);
    wall.AddComponent<ContactLog>();
    GameObject& ball = Ball("Ball", {0, 0});
    ball.SetLayer(8);
    ball.AddComponent<Steer>().velocity = {3, 0};

    // At 3 units a second and 0.02 s a step, 100 steps carry an unhindered ball 6 units, well
    // beyond the wall at x = 2. A solid wall holds the ball's centre short of its near face at
    // 1.9, so x > 3 tells the two outcomes apart.
    Step(100);
    bool met = CountEvents("Wall", c.trigger ? "TriggerEnter" : "CollisionEnter") == 1;
    EXPECT_EQ(met, !c.ignore);
    bool passed = ball.transform().Position().x > 3;
    // Only the solid wall that is not ignored blocks: the trigger that meets the ball gives both
    // an enter and a pass.
    EXPECT_EQ(passed, c.ignore || c.trigger);
}

INSTANTIATE_TEST_SUITE_P(Physics, MatrixPairTest,
                         ::testing::Values(PairCase{"SolidMeets", false, false}, PairCase{"SolidIgnored", true, false},
                                           PairCase{"TriggerMeets", false, true},
                                           PairCase{"TriggerIgnored", true, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(CollisionMatrixTest, ChangingTheMatrixOrALayerSeparatesTouchingPairs)
{
    StaticBox("Zone", {0, 0}, {1, 1}, true).AddComponent<ContactLog>();
    GameObject& boy = Ball("Boy", {0, 0});
    Step();
    ASSERT_EQ(CountEvents("Zone", "TriggerEnter"), 1);
    // The overlap itself never changes here; the boy stays put, so the exit and the second enter
    // can come only from the layers.
    boy.SetLayer(3);
    Physics2D::IgnoreLayerCollision(0, 3);
    Step();
    EXPECT_EQ(CountEvents("Zone", "TriggerExit"), 1);
    // Asked in the reverse order to show that ignoring a pair holds both ways.
    EXPECT_TRUE(Physics2D::GetIgnoreLayerCollision(3, 0));
    boy.SetLayer(4);
    Step();
    EXPECT_EQ(CountEvents("Zone", "TriggerEnter"), 2);
}

TEST_F(CollisionMatrixTest, TheSettingsFileNamesLayersAndListsWhatMeets)
{
    // Layers may be given by name or number, as keys and in lists. Player and Element both have
    // lists, so each names the other; Wall has none, so Pencil's entry alone settles that pair.
    Physics2D::LoadCollisionMatrixFromJson(R"({
        "layers": {"8": "Wall", "12": "Element", "13": "Player", "14": "Pencil"},
        "collidesWith": {"Player": ["Element", 10], "Element": ["Player"], "14": ["Wall"]},
        "ignore": [["Wall", "Wall"], [0, "Default"]]
    })",
                                           "physics.json");
    EXPECT_EQ(LayerMask::NameToLayer("Player"), 13);
    EXPECT_EQ(LayerMask::LayerToName(14), "Pencil");
    const CollisionMatrix& m = Physics2D::Matrix();
    EXPECT_TRUE(m.Collides(13, 12));
    EXPECT_TRUE(m.Collides(10, 13));
    EXPECT_FALSE(m.Collides(13, 8)); // Player lists no Wall
    EXPECT_FALSE(m.Collides(13, 0));
    EXPECT_TRUE(m.Collides(14, 8));
    EXPECT_FALSE(m.Collides(14, 12)); // Pencil lists Wall only
    EXPECT_FALSE(m.Collides(8, 8));
    EXPECT_FALSE(m.Collides(0, 0));
    EXPECT_TRUE(m.Collides(8, 9)); // unlisted pairs keep colliding
    // Element lists Player alone, so its mask keeps the single bit 13, and even layers without a
    // list, such as 0, are out.
    EXPECT_EQ(Physics2D::GetLayerCollisionMask(12), 1u << 13);
}

TEST_F(CollisionMatrixTest, TheGamesSettingsFileLoads)
{
    Physics2D::LoadCollisionMatrix(std::string(PHYSICS_ASSETS_DIR) + "/collision-matrix.json");
    int player = LayerMask::NameToLayer("Player");
    int wall = LayerMask::NameToLayer("Wall");
    int pencil = LayerMask::NameToLayer("Pencil");
    int element = LayerMask::NameToLayer("Element");
    int projectile = LayerMask::NameToLayer("Projectile");
    // An unknown name gives -1, so the test must stop here before such a value is used as a layer
    // in the matrix.
    ASSERT_TRUE(player >= 0 && wall >= 0 && pencil >= 0 && element >= 0 && projectile >= 0);
    const CollisionMatrix& m = Physics2D::Matrix();
    EXPECT_FALSE(m.Collides(player, wall));    // the boy walks his line through nothing
    EXPECT_TRUE(m.Collides(pencil, wall));     // the walls stop the pencil
    EXPECT_FALSE(m.Collides(pencil, element)); // the pencil sees no floor element
    EXPECT_FALSE(m.Collides(projectile, element));
    EXPECT_FALSE(m.Collides(projectile, projectile));
    EXPECT_TRUE(m.Collides(player, element));
    EXPECT_TRUE(m.Collides(player, projectile));
}

struct BadFileCase {
    const char* name;
    const char* json;
    const char* place; // expected in the message after the file name
};

class BadMatrixFileTest : public CollisionMatrixTest, public ::testing::WithParamInterface<BadFileCase> {};

TEST_P(BadMatrixFileTest, IsAFormatErrorNamingTheFileAndThePlace)
{
    // Makes the matrix differ from the default, so a failed load that merely reset it would be
    // caught too.
    Physics2D::IgnoreLayerCollision(1, 1);
    CollisionMatrix before = Physics2D::Matrix();
    try {
        Physics2D::LoadCollisionMatrixFromJson(GetParam().json, "physics/bad.json");
        FAIL() << "no exception";
    } catch (const FormatException& e) {
        std::string message = e.what();
        // Searching backwards from position 0 can match only at the start, so this demands the
        // file name as a prefix.
        EXPECT_EQ(message.rfind("physics/bad.json: ", 0), 0u) << message;
        EXPECT_NE(message.find(GetParam().place), std::string::npos) << message;
    }
    EXPECT_TRUE(Physics2D::Matrix() == before); // nothing applied
    // Most cases name layer 8 "Fresh" before their mistake, so names read ahead of the error must
    // not stick either.
    EXPECT_EQ(LayerMask::NameToLayer("Fresh"), -1);
}

// Each case but the first two has one mistake inside valid JSON. Places count list entries from 0,
// so "Wal", second in its list, is Fresh[1], while columns count from 1: column 26 is the brace
// after the stray comma.
INSTANTIATE_TEST_SUITE_P(
    Physics, BadMatrixFileTest,
    ::testing::Values(
        BadFileCase{"InvalidJson", "{\"layers\": {\"8\": \"Fresh\",}\n}", "line 1, column 26"},
        BadFileCase{"NotAnObject", "[1, 2]", "expected an object"},
        BadFileCase{"UnknownKey", R"({"layers": {"8": "Fresh"}, "colides": {}})", "colides: unknown key"},
        BadFileCase{"LayerNumberOutOfRange", R"({"layers": {"8": "Fresh", "40": "Far"}})", "layers.40: "},
        BadFileCase{"LayerKeyNotANumber", R"({"layers": {"eight": "Fresh"}})", "layers.eight: "},
        BadFileCase{"EmptyName", R"({"layers": {"8": "Fresh", "9": ""}})", "layers.9: expected a layer name"},
        BadFileCase{"DuplicateName", R"({"layers": {"8": "Fresh", "9": "Fresh"}})", "already names layer 8"},
        BadFileCase{"TakesABuiltInName", R"({"layers": {"8": "Fresh", "9": "UI"}})", "layers.9: \"UI\" already"},
        BadFileCase{"UnknownLayerInList", R"({"layers": {"8": "Fresh"}, "collidesWith": {"Fresh": ["Fresh", "Wal"]}})",
                    "collidesWith.Fresh[1]: unknown layer \"Wal\""},
        BadFileCase{"UnknownLayerAsKey", R"({"layers": {"8": "Fresh"}, "collidesWith": {"Nope": []}})",
                    "collidesWith.Nope: unknown layer"},
        BadFileCase{"ListNotAnArray", R"({"layers": {"8": "Fresh"}, "collidesWith": {"Fresh": "Default"}})",
                    "collidesWith.Fresh: expected an array"},
        BadFileCase{"OneSidedPair",
                    R"({"layers": {"8": "Fresh", "9": "Other"}, "collidesWith": {"Fresh": ["Other"], "Other": []}})",
                    "collidesWith.Other: does not list \"Fresh\""},
        BadFileCase{"LayerNumberInListOutOfRange", R"({"layers": {"8": "Fresh"}, "collidesWith": {"Fresh": [32]}})",
                    "collidesWith.Fresh[0]: a layer number is 0 to 31"},
        BadFileCase{"IgnoreNotAPair", R"({"layers": {"8": "Fresh"}, "ignore": [["Fresh", "Default"], ["Fresh"]]})",
                    "ignore[1]: expected a pair"},
        BadFileCase{"IgnoreUnknownLayer", R"({"layers": {"8": "Fresh"}, "ignore": [["Fresh", true]]})",
                    "ignore[0][1]: expected a layer name or number"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(CollisionMatrixTest, AFileThatCantBeOpenedIsAnIOErrorNamingIt)
{
    try {
        Physics2D::LoadCollisionMatrix("/nonexistent/collision-matrix.json");
        FAIL() << "no exception";
    } catch (const IOException& e) {
        EXPECT_NE(std::string(e.what()).find("/nonexistent/collision-matrix.json"), std::string::npos);
    }
}

} // namespace
