#pragma once

#include <cstdint>

class b2Body;
class b2Joint;

namespace quillon::physics {

// A body or a joint kept from one frame to a later one, found again only while it is the very one that
// was kept: Box2D makes new bodies and joints in the memory of those it destroyed, so the address alone
// may name another. The serial is the one that bodySerial or jointSerial gave it.
struct HeldBody {
    b2Body* body = nullptr;
    std::uint64_t serial = 0;
    bool operator==(const HeldBody&) const = default;
};

struct HeldJoint {
    b2Joint* joint = nullptr;
    std::uint64_t serial = 0;
    bool operator==(const HeldJoint&) const = default;
};

} // namespace quillon::physics
