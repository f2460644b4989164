#pragma once

#include "Engine/Skeleton/JsonFields.h"
#include "Engine/Skeleton/SkeletonData.h"

#include <cstddef>
#include <string>
#include <unordered_map>

// The parts of a skeleton file read after its bones and slots; each fails with a json::Fault.
namespace engine::skeleton {

class Atlas;

// Indices by name, the first of each name as SkeletonData's finders give it, found in constant time
// however many a file names.
class NameIndex {
public:
    void add(const std::string& name, int index) { indices_.emplace(name, index); }
    int find(const std::string& name) const {
        const auto found = indices_.find(name);
        return found == indices_.end() ? -1 : found->second;
    }

private:
    std::unordered_map<std::string, int> indices_;
};

// What one read has found so far, and the numbers it holds, checked against the limit as they come.
struct Reading {
    NameIndex bones, slots, skins, events;
    std::size_t numbers = 0;
    void hold(std::size_t count);
    // A text copied for every key that carries it counts a number for each four bytes.
    void holdText(std::size_t bytes) { hold((bytes + 3) / 4); }
};

// Skins with their attachments, linked meshes resolved, the vertex limit checked and maxVertices set.
void readSkins(const json::Json& root, const Atlas& atlas, float scale, SkeletonData& data, Reading& reading);

// Animations over the bones, slots, skins and events already read. A timeline naming what does not exist
// is dropped; `warning` then says so for the first one.
void readAnimations(const json::Json& root, float scale, SkeletonData& data, Reading& reading,
                    std::string& warning);

} // namespace engine::skeleton
