/*
 * Checks the maps from which the object factory makes no object: the result is null in each case,
 * and a log line is written only when the map has a type that no class answers to.
 */
#include "ObjectStage.h"

#include "Model/Objects/QLObjectFactory.h"

#include <gtest/gtest.h>

using engine::ValueMap;
using quillon::QLObjectFactory;

namespace {

class ObjectFactory : public objecttest::ObjectStage {};

TEST_F(ObjectFactory, AMapWithoutTypeGivesNothingAndSaysNothing) {
    EXPECT_EQ(QLObjectFactory::createWithValueMap(book(), {{"tag", 3}}), nullptr);
    EXPECT_EQ(QLObjectFactory::createWithValueMap(book(), {}), nullptr);
    EXPECT_TRUE(logLines.empty());
}

TEST_F(ObjectFactory, ANameThatNoClassHasIsLoggedWithTheName) {
    // Names match whole and case-sensitive.
    for (const char* type : {"Image", "image ", "", "sprite"}) {
        // The log is emptied in each round, so the count of one below belongs to this type alone.
        logLines.clear();
        EXPECT_EQ(QLObjectFactory::createWithValueMap(book(), {{"type", type}}), nullptr)
            << '"' << type << '"';
        ASSERT_EQ(logLines.size(), 1u);
        EXPECT_NE(logLines[0].find("QLObjectFactory::createWithValueMap"), std::string::npos) << logLines[0];
        EXPECT_NE(logLines[0].find(std::string(". unknoun type: ") + type), std::string::npos) << logLines[0];
    }
}

TEST_F(ObjectFactory, TheTypeIsReadThroughTheValueLanguage) {
    // The log shows "Sprite", not "{kind}": the variable is resolved before the class is looked
    // up.
    book().variables().setGlobalVariable("kind", "Sprite");
    EXPECT_EQ(QLObjectFactory::createWithValueMap(book(), {{"type", "{kind}"}}), nullptr);
    EXPECT_TRUE(logged("unknoun type: Sprite"));
}

} // namespace
