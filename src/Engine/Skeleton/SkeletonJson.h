#pragma once

#include "Engine/Skeleton/SkeletonData.h"

#include <memory>
#include <string>
#include <string_view>

namespace engine::skeleton {

class Atlas;

// Reads skeleton files of the JSON format of the 3.x line: "skeleton" (its bounds), "bones",
// "slots", "skins" (a map of skin name to slots before 3.8, a list of {"name", "attachments", "bones"} from
// 3.8 on, whose bones marked "skin" count only while a skin listing them shows),
// "events" and "animations" (bone rotate/translate/scale/shear, slot attachment/color (twoColor: its light
// colour), deform, drawOrder,
// events; curves as "stepped", a list of four numbers, or "curve" with "c2", "c3", "c4"). Constraints
// (ik, transform, path) are skipped. Lengths are multiplied by `scale`.
//
// The whole file is checked before anything is kept: a bone whose parent is not an earlier bone (also a
// bone its own parent), a slot or attachment naming what does not exist, more than limits allow, or text
// that is not JSON fail the read with `error` set. Inside animations, a timeline naming a bone, slot or
// attachment that does not exist is dropped and the rest plays; `warning` then says so for the first one.
struct ReadResult {
    std::shared_ptr<const SkeletonData> data;
    std::string error;
    std::string warning;
};
ReadResult readSkeletonJson(std::string_view text, const Atlas& atlas, float scale);

// Reads the file (a full path, through the gate already) and logs its error or warning once with the
// file's name. Empty when it cannot be read.
std::shared_ptr<const SkeletonData> loadSkeletonJson(const std::string& path, const Atlas& atlas,
                                                     float scale);

} // namespace engine::skeleton
