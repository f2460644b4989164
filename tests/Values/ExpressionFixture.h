#pragma once

#include "Values/Expressions.h"
#include "Values/ValueFixture.h"
#include "Values/ValueReaders.h"

#include <string>

namespace booktest {

// A book state with named expressions defined one by one.
class ExpressionTest : public ValueTest {
protected:
    void define(const std::string& name, engine::ValueMap expression) {
        auto expressions = store().getGlobalExpressions();
        expressions[name] = std::move(expression);
        store().setGlobalExpressions(std::move(expressions));
    }
    // The expression's result, defined under a name of its own.
    std::string evaluate(engine::ValueMap expression) {
        define("under test", std::move(expression));
        return quillon::parseExpression("under test");
    }
    // A "logical" expression over the condition map.
    std::string choose(engine::ValueMap condition) {
        return evaluate(
            {{"type", engine::Value("logical")}, {"logical", engine::Value(std::move(condition))}});
    }
};

} // namespace booktest
