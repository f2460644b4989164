#pragma once

#include "Engine/Skeleton/JsonFields.h"
#include "Engine/Skeleton/SkeletonData.h"

#include <string>

// The parts of a skeleton file read after its bones and slots; each fails with a json::Fault.
namespace engine::skeleton {

class Atlas;

// Skins with their attachments, linked meshes resolved, the vertex limit checked and maxVertices set.
void readSkins(const json::Json& root, const Atlas& atlas, float scale, SkeletonData& data);

// Animations over the bones, slots, skins and events already read. A timeline naming what does not exist
// is dropped; `warning` then says so for the first one.
void readAnimations(const json::Json& root, float scale, SkeletonData& data, std::string& warning);

} // namespace engine::skeleton
