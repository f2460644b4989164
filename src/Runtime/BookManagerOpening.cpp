#include "Model/QLBook.h"
#include "Runtime/BookManager.h"
#include "Values/ValueReaders.h"

namespace quillon {

std::shared_ptr<QLBook> BookManager::openBook(const engine::ValueMap& description,
                                              const std::string& resourcesPath) {
    std::string path = resourcesPath;
    if (!path.empty() && path.back() != '/') path += '/';
    setResourcesRootPath(path);

    auto book = std::make_shared<QLBook>(description);
    if (const auto physics = description.find("physics"); physics != description.end())
        configurePhysicsFromValueMap(parseValueMap(physics->second));
    if (const auto maxTime = description.find("max_time"); maxTime != description.end())
        setBookMaxTime(parseFloat(maxTime->second));
    if (const auto skeletons = description.find("skeletons_enabled"); skeletons != description.end())
        setSkeletonsEnabled(parseBool(skeletons->second));
    if (const auto bufferSize = description.find("skeletons_buffer_size"); bufferSize != description.end())
        setSkeletonsBufferSize(parseInt(bufferSize->second));

    // Pages and their objects are read with the book's variables, expressions and properties in place.
    book->setupBook();
    // A book without pages registers no achievements.
    if (!book->readPages()) return book;
    if (const auto achievements = description.find("achievements"); achievements != description.end())
        registerAchievements(parseValueVector(achievements->second));
    return book;
}

} // namespace quillon
