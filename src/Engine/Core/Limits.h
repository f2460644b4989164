#pragma once

#include <cstddef>
#include <cstdint>

// Every limit on what a book may ask for, in one place. Each is far above any real book; passing one
// logs a plain line and drops that item, and the page goes on.
namespace engine::limits {

// Nesting of lists and maps in a property list, and of expressions in a book value.
inline constexpr int maxNestingDepth = 256;
// References followed in one read of a book value, however they branch (an expression or a property
// refers to two further values).
inline constexpr int maxReferencesPerRead = 10000;
// Pixels of one picture (either side), checked from the header before pixels are allocated.
inline constexpr int maxPictureSide = 8192;
inline constexpr std::int64_t maxPicturePixels = 8192LL * 8192LL;
// Scans of one JPEG picture. Each is a pass over every block, and a progressive file may repeat them
// without end; encoders write about ten.
inline constexpr int maxJpegScans = 100;
// Font size in points.
inline constexpr float maxFontSize = 512.0f;
// Characters of one label's text, and the size in points of a label's outline and shadow blur.
inline constexpr std::size_t maxLabelCharacters = 20000;
inline constexpr int maxTextEffectSize = 64;
// Bytes that one package may unpack to, and entries it may hold.
inline constexpr std::uint64_t maxUnpackedBytes = 2ULL * 1024 * 1024 * 1024;
inline constexpr std::size_t maxPackageEntries = 100000;
// Body of one HTTP response kept in memory (a splash picture, a version file).
inline constexpr std::size_t maxHttpBodyBytes = 64ULL * 1024 * 1024;
// Size of a property list file read into memory.
inline constexpr std::size_t maxPropertyListBytes = 256ULL * 1024 * 1024;
// Bytes of 16-bit samples that one sound effect may decode to (about 50 minutes of one channel).
inline constexpr std::size_t maxDecodedSoundBytes = 256ULL * 1024 * 1024;
// Work that one event may cause: nested dispatches, and firings handled for one event.
inline constexpr int maxEventDepth = 32;
inline constexpr int maxWorkPerEvent = 10000;
// Runs of one timer within one frame, when a long frame makes it catch up.
inline constexpr int maxTimerRunsPerFrame = 1000;
// Instances of one object, particles of one emitter, tiles of one map (the cells of all its layers).
inline constexpr int maxInstances = 10000;
inline constexpr int maxParticles = 10000;
// Size of a particle file read into memory, and of the picture that one carries once unpacked.
inline constexpr std::size_t maxParticleFileBytes = 16ULL * 1024 * 1024;
inline constexpr int maxTiles = 1000000;
// Pieces of one drawn circle or curve, and points of one drawn shape.
inline constexpr unsigned maxDrawSegments = 10000;
inline constexpr std::size_t maxDrawVertices = 10000;
// Objects of one page, instances and objects added while it plays included.
inline constexpr std::size_t maxPageObjects = 100000;
// The side in points of a gradient's rectangle and the width of a motion streak's ribbon, and the points
// that one streak's ribbon may hold (its fade time at 60 frames a second, within this).
inline constexpr float maxEffectSide = 100000.0f;
inline constexpr int maxStreakPoints = 4096;
// A tile map's other bounds: tiles along either side of the map or of one of its layers, its layers,
// the tiles of one tile set, the side of a tile in pixels, and the size of a map or tile set file read
// into memory. A tile set's picture is a picture like any other (maxPictureSide).
inline constexpr int maxMapSide = 16384;
inline constexpr int maxMapLayers = 1000;
inline constexpr int maxTileSetTiles = 1 << 20;
inline constexpr int maxTileSide = 4096;
inline constexpr std::size_t maxTileMapFileBytes = 64ULL * 1024 * 1024;
// Frames that one frame animation may name, from its first index to its last.
inline constexpr int maxAnimationFrames = 10000;
// Passes that one repeating action may run in a single frame (a tiny duration and a long frame).
inline constexpr unsigned maxRepeatPassesPerFrame = 10000;
// Lengths in the physics world, in metres: positions, sizes, radii, the points of shapes and joints
// (the stage is about 35 metres wide).
inline constexpr float maxPhysicsLength = 1.0e6f;
// Every other number handed to the physics world: densities, forces, torques, speeds, frequencies,
// ratios, angles.
inline constexpr float maxPhysicsValue = 1.0e12f;
// Velocity or position iterations of one step of the world (books use about 10): each one is a pass
// over every contact and joint.
inline constexpr int maxPhysicsIterations = 1000;
// A joystick: the radius of its stick, its thumb or its dead zone, in points, and its d-pad's directions.
inline constexpr float maxJoystickRadius = 4096.0f;
inline constexpr int maxJoystickDirections = 360;
// A skeleton and its atlas, checked before anything is built: bones, slots, vertices of all its
// attachments, keys of all its animations, the tracks one skeleton plays on, atlas pages and regions,
// and the size of a skeleton or atlas file read into memory.
inline constexpr int maxSkeletonBones = 10000;
inline constexpr int maxSkeletonSlots = 10000;
inline constexpr std::size_t maxSkeletonVertices = 1000000;
inline constexpr std::size_t maxSkeletonKeys = 1000000;
// The numbers that its attachments (positions, weights, uvs, triangle corners) and the keys of its
// animations hold (an event key's text counts one for each four bytes), and the places its skins keep (one
// for each slot in each skin), so that a short file of linked meshes, deform or draw-order keys or skins
// cannot ask for gigabytes.
inline constexpr std::size_t maxSkeletonNumbers = 32ULL * 1024 * 1024;
inline constexpr std::size_t maxSkeletonSkinPlaces = 1000000;
inline constexpr int maxSkeletonTracks = 100;
inline constexpr int maxAtlasPages = 256;
inline constexpr int maxAtlasRegions = 100000;
inline constexpr std::size_t maxSkeletonFileBytes = 64ULL * 1024 * 1024;

} // namespace engine::limits
