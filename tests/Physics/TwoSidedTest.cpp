#include "WorldStage.h"

#include <functional>
#include <string>
#include <vector>

namespace {

namespace physics = quillon::physics;

// Lines that books draw with chains and edges, which 2.3 collided with from both sides.
class TwoSided : public physicstest::WorldStage {
protected:
    // A static body holding the line.
    b2Fixture* line(const std::function<void(b2FixtureDef&)>& shape, bool sensor = false) {
        b2Body* holder = body(b2_staticBody, {0.0f, 0.0f});
        b2FixtureDef fixture;
        fixture.isSensor = sensor;
        shape(fixture);
        return physics::createFixture(*holder, fixture, 7);
    }
    b2ChainShape chain;
    b2EdgeShape edge;
};

struct Line {
    std::string name;
    std::vector<b2Vec2> points;
    bool loop = false;
    // An edge from the first to the last point, with a ghost point before it.
    bool edge = false;
};

// Each line runs along y = 0 from x = -5 to 5, in either direction; the loops are squares below it.
const std::vector<Line> lines{
    {"chain to the right", {{-5, 0}, {0, 0}, {5, 0}}},
    {"chain to the left", {{5, 0}, {0, 0}, {-5, 0}}},
    {"loop counter-clockwise", {{-5, -6}, {5, -6}, {5, 0}, {-5, 0}}, true},
    {"loop clockwise", {{-5, 0}, {5, 0}, {5, -6}, {-5, -6}}, true},
    {"edge with a ghost, to the right", {{-6, 0}, {-5, 0}, {5, 0}}, false, true},
    {"edge with a ghost, to the left", {{6, 0}, {5, 0}, {-5, 0}}, false, true},
    {"plain edge", {{-5, 0}, {5, 0}}, false, true},
};

TEST_F(TwoSided, BallsRestOnEitherSideOfEveryLine) {
    for (const Line& line : lines) {
        SCOPED_TRACE(line.name);
        b2Fixture* made = TwoSided::line([&](b2FixtureDef& fixture) {
            if (line.edge) {
                const bool ghost = line.points.size() == 3;
                edge = physics::makeEdge(line.points[ghost ? 1 : 0], line.points.back(),
                                         ghost ? &line.points[0] : nullptr, nullptr);
                fixture.shape = &edge;
            } else {
                chain.Clear();
                physics::makeChain(chain, line.points, line.loop);
                fixture.shape = &chain;
            }
        });
        b2Body* above = ball({0.0f, 2.0f});
        b2Body* below = ball({0.0f, line.loop ? -3.0f : -2.0f});
        below->SetLinearVelocity({0.0f, 8.0f}); // enough to rise 3.2 m, through the line were it open

        float highestBelow = below->GetPosition().y;
        for (int frame = 0; frame < 120; ++frame) {
            run(1.0f / 60.0f);
            highestBelow = std::max(highestBelow, below->GetPosition().y);
        }

        EXPECT_NEAR(above->GetPosition().y, 0.5f, 0.02f);
        EXPECT_LT(highestBelow, -0.45f);
        if (line.loop) {
            EXPECT_NEAR(below->GetPosition().y, -5.5f, 0.02f);
        }
        for (b2Body* used : {above, below, made->GetBody()})
            physics::destroyBody(world(), *used);
    }
}

// A free end is round: a ball rolls off it, and one that meets it head-on is stopped by it.
TEST_F(TwoSided, TheFreeEndsOfAChainAreRound) {
    const std::vector<b2Vec2> points{{-5, 0}, {0, 0}, {5, 0}};
    line([&](b2FixtureDef& fixture) {
        physics::makeChain(chain, points, false);
        fixture.shape = &chain;
    });
    b2Body* rolling = ball({4.0f, 0.5f});
    rolling->SetLinearVelocity({3.0f, 0.0f});
    b2Body* headOn = ball({-7.0f, 0.0f});
    headOn->SetGravityScale(0.0f);
    headOn->SetLinearVelocity({5.0f, 0.0f});

    run(1.5f);

    EXPECT_GT(rolling->GetPosition().x, 5.5f);
    EXPECT_LT(rolling->GetPosition().y, -1.0f);
    EXPECT_LT(headOn->GetPosition().x, -5.45f);
}

TEST_F(TwoSided, TheTwinIsHiddenFromIndicesNumbersAndSetters) {
    const std::vector<b2Vec2> points{{-5, 0}, {0, 0}, {5, 0}};
    b2Fixture* fixture = line([&](b2FixtureDef& definition) {
        physics::makeChain(chain, points, false);
        definition.shape = &chain;
    });
    b2Body& holder = *fixture->GetBody();

    EXPECT_EQ(physics::fixturesOf(holder), std::vector<b2Fixture*>{fixture});
    EXPECT_EQ(physics::fixtureAt(holder, 0), fixture);
    EXPECT_EQ(physics::fixtureAt(holder, 1), nullptr);
    EXPECT_EQ(linesWith("fixture 1 asked for, there are 1"), 1);
    EXPECT_EQ(physics::fixtureNumber(*fixture), 7);

    physics::setFriction(*fixture, 0.25f);
    physics::setRestitution(*fixture, 0.75f);
    b2Filter filter;
    filter.categoryBits = 4;
    physics::setFilter(*fixture, filter);
    int sides = 0;
    for (b2Fixture* side = holder.GetFixtureList(); side; side = side->GetNext(), ++sides) {
        EXPECT_EQ(side->GetFriction(), 0.25f);
        EXPECT_EQ(side->GetRestitution(), 0.75f);
        EXPECT_EQ(side->GetFilterData().categoryBits, 4);
        EXPECT_EQ(physics::fixtureNumber(*side), 7);
    }
    EXPECT_EQ(sides, 2);

    physics::destroyFixture(holder, *fixture);
    EXPECT_EQ(holder.GetFixtureList(), nullptr);
}

// A line made as a sensor that later starts to push holds from either side, as one made solid does.
TEST_F(TwoSided, ASensorLineThatStartsToPushHoldsFromEitherSide) {
    const std::vector<b2Vec2> points{{-5, 0}, {0, 0}, {5, 0}};
    b2Fixture* made = line(
        [&](b2FixtureDef& fixture) {
            physics::makeChain(chain, points, false);
            fixture.shape = &chain;
        },
        true);
    physics::setSensor(*made, false);
    b2Body* above = ball({0.0f, 2.0f});
    b2Body* below = ball({0.0f, -2.0f});
    below->SetLinearVelocity({0.0f, 8.0f});
    float highestBelow = below->GetPosition().y;
    for (int frame = 0; frame < 120; ++frame) {
        run(1.0f / 60.0f);
        highestBelow = std::max(highestBelow, below->GetPosition().y);
    }
    EXPECT_NEAR(above->GetPosition().y, 0.5f, 0.02f);
    EXPECT_LT(highestBelow, -0.45f);
    EXPECT_EQ(physics::fixturesOf(*made->GetBody()), std::vector<b2Fixture*>{made});
}

// A sensor is entered from either side anyway; a twin would report every entry twice.
TEST_F(TwoSided, SensorsAndPlainEdgesHaveNoTwin) {
    const std::vector<b2Vec2> points{{-5, 0}, {0, 0}, {5, 0}};
    b2Fixture* sensor = line(
        [&](b2FixtureDef& fixture) {
            physics::makeChain(chain, points, false);
            fixture.shape = &chain;
        },
        true);
    b2Fixture* plain = line([&](b2FixtureDef& fixture) {
        edge = physics::makeEdge({-5, 0}, {5, 0}, nullptr, nullptr);
        fixture.shape = &edge;
    });
    for (b2Fixture* fixture : {sensor, plain})
        EXPECT_EQ(fixture->GetNext(), nullptr);
}

} // namespace
