/*
 * Records where a node has been and draws that trail as a strip of triangles. The create overloads
 * end in one that builds the streak, tints it and schedules its updates; the constructor fixes the
 * ring's size, the index list and the texture corners for good. From then on update ages, drops
 * and adds points, visit keeps the parent's transform, and draw turns the points into two vertices
 * each. The ring is read through first_ and count_, oldest point first, and both update and draw
 * rely on that order.
 */
#include "Engine/Nodes/MotionStreak.h"

#include "Engine/Core/Limits.h"
#include "Engine/Core/Log.h"
#include "Engine/Render/Texture2D.h"
#include "Engine/Render/TextureCache.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// Sizes the ring, not the speed of anything: a fade of 0.5 seconds gives 30 + 2 = 32 points.
constexpr float framesPerSecond = 60.0f;

// A stroke that is not a number fails the first comparison and becomes 0. It also differs from
// itself, so the negated equality logs it along with strokes that were below 0 or too large.
float heldStroke(float stroke) {
    const float held = stroke >= 0.0f ? std::min(stroke, limits::maxEffectSide) : 0.0f;
    if (!(held == stroke)) log("motion streak stroke %g points held at %g", stroke, held);
    return held;
}

} // namespace

std::shared_ptr<MotionStreak> MotionStreak::create(float fade, float minSegment, float stroke, Color3B color,
                                                   std::shared_ptr<Texture2D> texture) {
    if (!texture) return nullptr;
    // The size is read before the texture pointer is moved into the other overload.
    const Rect whole{0.0f, 0.0f, static_cast<float>(texture->getPixelsWide()),
                     static_cast<float>(texture->getPixelsHigh())};
    return create(fade, minSegment, stroke, color, std::move(texture), whole, false);
}

std::shared_ptr<MotionStreak> MotionStreak::create(float fade, float minSegment, float stroke, Color3B color,
                                                   std::shared_ptr<Texture2D> texture, Rect pixels,
                                                   bool rotated) {
    if (!texture) return nullptr;
    auto streak =
        std::make_shared<MotionStreak>(fade, minSegment, stroke, std::move(texture), pixels, rotated);
    streak->setColor(color);
    streak->scheduleUpdate();
    return streak;
}

std::shared_ptr<MotionStreak> MotionStreak::create(float fade, float minSegment, float stroke, Color3B color,
                                                   const std::string& path) {
    return create(fade, minSegment, stroke, color, TextureCache::getInstance().addImage(path));
}

MotionStreak::MotionStreak(float fade, float minSegment, float stroke, std::shared_ptr<Texture2D> texture,
                           Rect pixels, bool rotated)
    : fade_(fade > 0.0f ? fade : 0.0f), minSegment_(minSegment > 0.0f ? minSegment : 0.0f),
      texture_(std::move(texture)), rotated_(rotated) {
    stroke_ = heldStroke(stroke);
    // Every frame of the fade time a point, and one for the frame in which the oldest leaves.
    const double wanted = std::ceil(static_cast<double>(fade_) * framesPerSecond) + 2.0;
    // Compared as doubles, so that an endless or huge fade is brought down to the limit before the
    // conversion to an integer.
    const auto limit = static_cast<double>(limits::maxStreakPoints);
    if (!(wanted <= limit))
        log("motion streak fade %g seconds holds more than %d points: the oldest leave early", fade_,
            limits::maxStreakPoints);
    const auto capacity = static_cast<std::size_t>(std::min(wanted, limit));
    samples_.resize(capacity);
    vertices_.resize(capacity * 2);
    // Two triangles between each pair of neighbouring points; the ring is laid out afresh each frame,
    // so the indices never change.
    indices_.reserve((capacity - 1) * 6);
    // Point i owns vertices 2i and 2i + 1, one on each side. For i = 1 the triangles are 2, 3, 4
    // and 3, 5, 4. The indices have 16 bits, so the point limit must not go above 32768.
    for (std::size_t i = 0; i + 1 < capacity; ++i) {
        const auto a = static_cast<std::uint16_t>(2 * i);
        for (const int corner : {0, 1, 2, 1, 3, 2})
            indices_.push_back(static_cast<std::uint16_t>(a + corner));
    }
    // Half a pixel in from each edge: the ribbon's ends and sides sample the picture's own pixels, never
    // the neighbours that share its sheet or atlas page.
    const float insetX = std::min(0.5f, pixels.size.width * 0.5f),
                insetY = std::min(0.5f, pixels.size.height * 0.5f);
    // The inset is at most half the picture's side, so in a picture one pixel wide both edges meet
    // in the middle and do not cross.
    texTopLeft_ = texture_->texCoord(pixels.getMinX() + insetX, pixels.getMinY() + insetY);
    texBottomRight_ = texture_->texCoord(pixels.getMaxX() - insetX, pixels.getMaxY() - insetY);
}

void MotionStreak::setStroke(float stroke) { stroke_ = heldStroke(stroke); }

Vec2 MotionStreak::getHead() const { return count_ ? sample(count_ - 1).position : getPosition(); }

// Ages first, then drops from the tail, then adds the head with age 0. Points are stored in order
// of age, so the dropping can stop at the first one still young enough. A node that stands still
// adds nothing under a positive minimum segment, and its ribbon goes on fading.
void MotionStreak::update(float delta) {
    for (std::size_t i = 0; i < count_; ++i)
        samples_[(first_ + i) % samples_.size()].age += delta;
    while (count_ && !(sample(0).age < fade_)) {
        first_ = (first_ + 1) % samples_.size();
        --count_;
    }
    const Vec2 position = getPosition();
    if (count_ && sample(count_ - 1).position.distance(position) < minSegment_) return;
    // A full ring gives up its oldest point for the new one: with 32 places and first_ at 5, place
    // 5 is freed, first_ becomes 6, and (6 + 31) % 32 puts the new point in place 5.
    if (count_ == samples_.size()) {
        first_ = (first_ + 1) % samples_.size();
        --count_;
    }
    samples_[(first_ + count_) % samples_.size()] = {position, 0.0f};
    ++count_;
}

void MotionStreak::visit(Renderer& renderer, const Mat4& parentTransform) {
    // Points are in the parent's space, so draw needs this matrix and ignores the one it is given.
    // It must be stored before the base class goes on to draw.
    parentTransform_ = parentTransform;
    Node::visit(renderer, parentTransform);
}

void MotionStreak::draw(Renderer& renderer, const Mat4&) {
    // These tests also guard the divisions below, by count_ - 1 and by fade_.
    if (count_ < 2 || fade_ <= 0.0f) return;
    const float half = stroke_ * 0.5f;
    const Color3B colour = getDisplayedColor();
    const float opacity = getDisplayedOpacity();
    Vec2 normal{0.0f, 1.0f};
    for (std::size_t i = 0; i < count_; ++i) {
        const Vec2 here = sample(i).position;
        // The direction at a point runs from its previous to its next neighbour, which smooths
        // corners; the ends use themselves for the neighbour they lack. For (0, 0), (10, 0), (10,
        // 10) the middle direction is (10, 10) and the normal about (-0.71, 0.71).
        const Vec2 along = sample(std::min(i + 1, count_ - 1)).position - sample(i ? i - 1 : 0).position;
        // Two points in one place keep the last direction that there was.
        if (along.lengthSquared() > 0.0f) normal = Vec2{-along.y, along.x}.normalized();
        // At age 0.2 of a 0.5 second fade the life is 0.6, which turns an opacity of 255 into 153.
        const float life = std::clamp(1.0f - sample(i).age / fade_, 0.0f, 1.0f);
        const Color4B tint =
            premultipliedColor(colour, static_cast<std::uint8_t>(std::lround(opacity * life)));
        // Counted in points, not in distance, so the picture stretches where the points lie far
        // apart.
        const float length = static_cast<float>(i) / static_cast<float>(count_ - 1);
        Vertex& left = vertices_[2 * i];
        Vertex& right = vertices_[2 * i + 1];
        left = {};
        right = {};
        left.x = here.x + normal.x * half, left.y = here.y + normal.y * half;
        right.x = here.x - normal.x * half, right.y = here.y - normal.y * half;
        left.color = right.color = tint;
        // In a rotated picture the ribbon's length runs along v and its width along u.
        const float alongTexture = rotated_ ? texTopLeft_.y + (texBottomRight_.y - texTopLeft_.y) * length
                                            : texTopLeft_.x + (texBottomRight_.x - texTopLeft_.x) * length;
        if (rotated_) {
            left.v = right.v = alongTexture;
            left.u = texTopLeft_.x, right.u = texBottomRight_.x;
        } else {
            left.u = right.u = alongTexture;
            left.v = texTopLeft_.y, right.v = texBottomRight_.y;
        }
        transformVertex(parentTransform_, left);
        transformVertex(parentTransform_, right);
    }
    DrawState state;
    state.programState = getProgramState();
    state.texture = texture_.get();
    // Only the leading part of the fixed index list is used: 3 points take 6 vertices and 12
    // indices.
    renderer.addTriangles(state, vertices_.data(), count_ * 2, indices_.data(), (count_ - 1) * 6);
}

} // namespace engine
