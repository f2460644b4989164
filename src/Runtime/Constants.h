#pragma once

#include <array>

// Names shared by every unit of the book engine.
namespace quillon {

inline constexpr const char* booksFolderName = "books";
inline constexpr const char* bookAssetsFolderName = "bookassets";
inline constexpr const char* bookMapFileName = "bookmap.plist";
// Fonts that go to the engine by bare file name; any other font comes from the book.
inline constexpr std::array<const char*, 3> builtInFontFiles = {"Wobbleton Bold.ttf", "Impact.ttf",
                                                                "Marker Felt.ttf"};
// The custom event by which triggers are fired by name.
inline constexpr const char* triggerEventName = "quillon_trigger";

} // namespace quillon
