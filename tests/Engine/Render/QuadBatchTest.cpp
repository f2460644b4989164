/*
 * Draws whole QuadBatches through the renderer and checks the number of calls and the resulting
 * pixels. addBatch() puts a node with a one-colour texture into the scene, addSquare() fills its
 * batch, and frame() draws it and reads the surface back. The tests cover a batch too large for
 * 16-bit indices, the node's transform, a change of colour and a batch without quads.
 */
#include "Engine/Render/RenderFixture.h"

#include "Engine/Nodes/Sprite.h"
#include "Engine/Render/QuadBatch.h"

using namespace engine;

namespace {

// A node that draws one batch over a texture, as a tile layer does.
class BatchNode : public Node {
public:
    void draw(Renderer& renderer, const Mat4& transform) override {
        DrawState state;
        // The state takes a plain pointer here, so the node's own texture member has to keep the
        // texture alive until the frame is drawn.
        state.texture = texture.get();
        renderer.addQuadBatch(state, transform, batch);
    }
    std::shared_ptr<Texture2D> texture;
    std::shared_ptr<QuadBatch> batch = std::make_shared<QuadBatch>();
};

// A quad of one point a side at (x, y), taking the whole texture.
void addSquare(QuadBatch& batch, float x, float y, float side = 1.0f) {
    Vertex corners[4];
    // Corners run bottom left, bottom right, top left, top right. For x 0, y 0 and side 10 they
    // are (0, 0), (10, 0), (0, 10), (10, 10). v falls from 1 to 0 as y rises, because the
    // picture's top row is at v 0.
    const float xs[4] = {x, x + side, x, x + side}, ys[4] = {y, y, y + side, y + side};
    const float us[4] = {0, 1, 0, 1}, vs[4] = {1, 1, 0, 0};
    for (int i = 0; i < 4; ++i) {
        corners[i].x = xs[i], corners[i].y = ys[i], corners[i].u = us[i], corners[i].v = vs[i];
        corners[i].color = {255, 255, 255, 255};
    }
    batch.addQuad(corners);
}

class QuadBatches : public RenderFixture {
protected:
    std::shared_ptr<BatchNode> addBatch(engine::Color4B color) {
        auto node = std::make_shared<BatchNode>();
        node->texture = Texture2D::create(solidImage(2, 2, color));
        scene->addChild(node);
        return node;
    }
};

} // namespace

TEST_F(QuadBatches, AWindowOfSeparateQuadsIsOneDrawCallPastSixteenBitIndices) {
    auto node = addBatch(green);
    // 20000 quads, 120000 vertices: more than one indexed command may hold.
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x)
            addSquare(*node->batch, static_cast<float>(x), static_cast<float>(y));
    }
    const Image image = frame();
    EXPECT_EQ(renderer().getDrawCalls(), 1u);
    int uncovered = 0;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x)
            uncovered += !near(image.getPixel(x, y), green);
    }
    EXPECT_EQ(uncovered, 0);
}

TEST_F(QuadBatches, TheNodesTransformMovesTheQuadsAndTheNextCommandDrawsWithoutIt) {
    auto before = Sprite::createWithTexture(Texture2D::create(solidImage(10, 10, red)));
    before->setPosition(15, 15); // 10..20 both ways
    scene->addChild(before);
    auto node = addBatch(blue);
    addSquare(*node->batch, 0, 0, 10);
    node->setPosition(100, 20);
    node->setScale(2); // 100..120 across, 20..40 up
    auto after = Sprite::createWithTexture(before->getTexture());
    // If the batch's transform were still in force, 60..70 would land at 220..240 across, outside
    // the 200 points of the surface.
    after->setPosition(65, 15); // 60..70 across
    scene->addChild(after);

    const Image image = frame();
    EXPECT_EQ(renderer().getDrawCalls(), 3u) << "the sprites do not join across the batch";
    EXPECT_TRUE(near(at(image, 15, 15), red));
    // The samples lie one point inside and one point outside the edges of the scaled square, so a
    // small error in position or scale shows.
    EXPECT_TRUE(near(at(image, 101, 21), blue));
    EXPECT_TRUE(near(at(image, 119, 39), blue));
    EXPECT_TRUE(near(at(image, 121, 30), black));
    EXPECT_TRUE(near(at(image, 99, 30), black));
    EXPECT_TRUE(near(at(image, 65, 15), red));
    EXPECT_TRUE(near(at(image, 75, 15), black)) << "the sprite after the batch is not scaled by it";
}

TEST_F(QuadBatches, ANewColourIsSentAgainAndAnEmptyBatchDrawsNothing) {
    auto node = addBatch(white);
    addSquare(*node->batch, 0, 0, 50);
    auto empty = addBatch(red);
    ASSERT_TRUE(near(at(frame(), 25, 25), white));
    // Two batch nodes are in the scene, but the one without quads adds no call.
    EXPECT_EQ(renderer().getDrawCalls(), 1u);
    // The quads stay as they were after the first frame. Only the colour changes, and that alone
    // must make the batch go out again.
    node->batch->setColor({0, 128, 0, 128}); // green at half opacity, premultiplied
    // The texture is white, so the batch colour passes unchanged. Over opaque black, premultiplied
    // blending adds nothing to the green 128, and the alpha comes back to 255.
    EXPECT_TRUE(near(at(frame(), 25, 25), {0, 128, 0, 255}));
}
