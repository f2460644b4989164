#include "Model/Actions/QLActionFade.h"

#include "Engine/Actions/Fade.h"
#include "Model/GuardedRead.h"
#include "Values/ValueReaders.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace quillon {

void Blink::read(Blink& fields, const engine::ValueMap& map) {
    float blinks = 0.0f;
    if (!readFloat(map, "num_blinks", blinks)) return;
    // Truncated towards zero; a count beyond what an int holds is held at its end.
    constexpr float most = 2147483520.0f; // the largest float below 2^31
    fields.numBlinks = std::isnan(blinks) ? 0 : static_cast<int>(std::trunc(std::clamp(blinks, -most, most)));
}

std::shared_ptr<engine::ActionInterval> Blink::make(const Blink& fields, const TimedBuild& build) {
    return engine::Blink::create(build.duration, fields.numBlinks);
}

void FadeTo::read(FadeTo& fields, const engine::ValueMap& map) {
    fields.opacity = parseFloat(requireKey(map, "opacity")) * 255.0f;
}

std::shared_ptr<engine::ActionInterval> FadeTo::make(const FadeTo& fields, const TimedBuild& build) {
    // Clamped rather than cut to a byte, so that an opacity a little above 1 stays opaque.
    const float opacity = std::isnan(fields.opacity) ? 0.0f : std::clamp(fields.opacity, 0.0f, 255.0f);
    return engine::FadeTo::create(build.duration, static_cast<std::uint8_t>(opacity));
}

template <int Start>
void TintColor<Start>::readColor(std::vector<int>& color, const engine::ValueMap& map, const char* key) {
    const auto found = map.find(key);
    if (found == map.end()) return;
    std::vector<int> read;
    if (!parseRGBAstringForTint(parseString(found->second), read)) read.assign(4, 0);
    color = std::move(read);
}

template struct TintColor<255>;
template struct TintColor<0>;

namespace {

// The first three components; a list that a setter left shorter gives 0 for what is missing.
int component(const std::vector<int>& color, std::size_t index) {
    return index < color.size() ? color[index] : 0;
}

} // namespace

std::shared_ptr<engine::ActionInterval> TintTo::make(const TintTo& fields, const TimedBuild& build) {
    const auto byte = [&](std::size_t index) {
        return static_cast<std::uint8_t>(component(fields.color, index));
    };
    return engine::TintTo::create(build.duration, engine::Color3B{byte(0), byte(1), byte(2)});
}

std::shared_ptr<engine::ActionInterval> TintBy::make(const TintBy& fields, const TimedBuild& build) {
    const auto amount = [&](std::size_t index) {
        return static_cast<std::int16_t>(component(fields.color, index));
    };
    return engine::TintBy::create(build.duration, amount(0), amount(1), amount(2));
}

} // namespace quillon
