#include "Values/Expressions.h"

#include "Engine/Core/Log.h"
#include "Engine/Core/Random.h"
#include "Values/ValueReaders.h"
#include "Values/ValueScope.h"
#include "Values/ValueText.h"
#include "Values/VariableStore.h"

#include <climits>
#include <cmath>
#include <cstdio>
#include <map>
#include <set>

namespace quillon {

namespace {

using engine::Value;
using engine::ValueMap;
using engine::ValueVector;

// The expression being evaluated: its name (for the log), its operands and its whole map.
struct Operands {
    const std::string& name;
    float a;
    float b;
    const ValueMap& expression;
};
using Operation = std::string (*)(const Operands&);

// Results as "%f" text. A not-a-number is "nan" whatever its sign bit.
std::string decimal(double value) {
    if (std::isnan(value)) return "nan";
    // The largest double has 309 digits before the point.
    char text[400];
    std::snprintf(text, sizeof text, "%f", value);
    return text;
}
// A result computed in single precision is written from its single-precision value.
std::string single(float value) { return decimal(value); }

// The trigonometric words take and give degrees.
constexpr double bookPi = 3.14159265;
constexpr double degreesPerRadian = 57.29577957855229; // 180 / bookPi
float radians(float degrees) { return static_cast<float>(degrees * bookPi / 180.0); }

// Cut toward zero. A number outside the range of the type keeps to its nearest end, and a
// not-a-number gives 0, where a plain conversion would be undefined.
int truncatedInt(float value) {
    if (std::isnan(value)) return 0;
    if (value >= 2147483648.0f) return INT_MAX;
    if (value <= -2147483648.0f) return INT_MIN;
    return static_cast<int>(value);
}
std::uint32_t truncatedUnsigned(float value) {
    if (!(value > 0.0f)) return 0;
    if (value >= 4294967296.0f) return UINT32_MAX;
    return static_cast<std::uint32_t>(value);
}

// A book evaluates its expressions at every read, many times a second; a fault in one is told once.
void reportOnce(const std::string& name, const char* fault, const char* answer) {
    thread_local std::set<std::string> reported;
    if (!reported.insert(name + '\n' + fault).second) return;
    engine::log("expression %s %s; it answers %s", name.c_str(), fault, answer);
}

std::string remainder(const Operands& operands) {
    const int a = truncatedInt(operands.a);
    const int b = truncatedInt(operands.b);
    if (b == 0) {
        // Nothing is taken away from a by a divisor of 0.
        reportOnce(operands.name, "takes a remainder by 0", "its first operand");
        return single(static_cast<float>(a));
    }
    // The smallest integer over -1 overflows in the division; every remainder by -1 is 0.
    if (b == -1) return single(0.0f);
    return single(static_cast<float>(a % b));
}

std::string randomBetween(const Operands& operands) {
    const float u = engine::Random::shared().next01();
    if (operands.b == 0.0f) return single(0.0f + operands.a * u);
    return single(operands.a + (operands.b - operands.a) * u);
}

std::string logical(const Operands& operands) {
    const auto condition = operands.expression.find("logical");
    if (condition == operands.expression.end()) return {};
    return parseLogical(parseValueMap(condition->second));
}

struct Word {
    const char* name;
    const char* alias;
    Operation operation;
};

// clang-format off
const Word operationWords[]{
    {"logical", nullptr, logical},
    {"add", "+", [](const Operands& o) { return single(o.a + o.b); }},
    {"subtract", "-", [](const Operands& o) { return single(o.a - o.b); }},
    {"multiply", "*", [](const Operands& o) { return single(o.a * o.b); }},
    {"divide", "/", [](const Operands& o) { return single(o.a / o.b); }},
    {"min", nullptr, [](const Operands& o) { return single(o.a > o.b ? o.b : o.a); }},
    {"max", nullptr, [](const Operands& o) { return single(o.a < o.b ? o.b : o.a); }},
    {"power", "^", [](const Operands& o) { return single(std::pow(o.a, o.b)); }},
    {"modulo", "%", remainder},
    {"increment", "++", [](const Operands& o) { return single(o.a + 1.0f); }},
    {"decrement", "--", [](const Operands& o) { return single(o.a - 1.0f); }},
    {"squared", nullptr, [](const Operands& o) { return single(std::pow(o.a, 2.0f)); }},
    {"cubed", nullptr, [](const Operands& o) { return single(std::pow(o.a, 3.0f)); }},
    {"square_root", nullptr, [](const Operands& o) { return single(std::sqrt(o.a)); }},
    {"cube_root", nullptr, [](const Operands& o) { return single(std::cbrt(o.a)); }},
    {"root", nullptr, [](const Operands& o) { return single(std::pow(o.a, 1.0f / o.b)); }},
    {"log", nullptr, [](const Operands& o) { return decimal(std::log(static_cast<double>(o.a))); }},
    {"log10", nullptr, [](const Operands& o) { return decimal(std::log10(static_cast<double>(o.a))); }},
    {"log2", nullptr, [](const Operands& o) { return decimal(std::log2(static_cast<double>(o.a))); }},
    {"exp", nullptr, [](const Operands& o) { return single(std::exp(o.a)); }},
    {"exp10", nullptr, [](const Operands& o) { return single(std::pow(10.0f, o.a)); }},
    {"exp2", nullptr, [](const Operands& o) { return single(std::exp2(o.a)); }},
    {"factorial", nullptr, [](const Operands& o) { return std::to_string(factorial(truncatedUnsigned(o.a))); }},
    {"sin", nullptr, [](const Operands& o) { return single(std::sin(radians(o.a))); }},
    {"cos", nullptr, [](const Operands& o) { return single(std::cos(radians(o.a))); }},
    {"tan", nullptr, [](const Operands& o) { return single(std::tan(radians(o.a))); }},
    {"cosec", nullptr, [](const Operands& o) { return decimal(1.0 / std::sin(radians(o.a))); }},
    {"sec", nullptr, [](const Operands& o) { return decimal(1.0 / std::cos(radians(o.a))); }},
    {"cot", nullptr, [](const Operands& o) { return decimal(1.0 / std::tan(radians(o.a))); }},
    {"sinh", nullptr, [](const Operands& o) { return single(std::sinh(radians(o.a))); }},
    {"cosh", nullptr, [](const Operands& o) { return single(std::cosh(radians(o.a))); }},
    {"tanh", nullptr, [](const Operands& o) { return single(std::tanh(radians(o.a))); }},
    {"cosech", nullptr, [](const Operands& o) { return decimal(1.0 / std::sinh(radians(o.a))); }},
    {"sech", nullptr, [](const Operands& o) { return decimal(1.0 / std::cosh(radians(o.a))); }},
    {"coth", nullptr, [](const Operands& o) { return decimal(1.0 / std::tanh(radians(o.a))); }},
    {"asin", nullptr, [](const Operands& o) { return decimal(std::asin(o.a) * degreesPerRadian); }},
    {"acos", nullptr, [](const Operands& o) { return decimal(std::acos(o.a) * degreesPerRadian); }},
    {"atan", nullptr, [](const Operands& o) { return decimal(std::atan(o.a) * degreesPerRadian); }},
    {"asinh", nullptr, [](const Operands& o) { return decimal(std::asinh(o.a) * degreesPerRadian); }},
    {"acosh", nullptr, [](const Operands& o) { return decimal(std::acosh(o.a) * degreesPerRadian); }},
    {"atanh", nullptr, [](const Operands& o) { return decimal(std::atanh(o.a) * degreesPerRadian); }},
    {"inverse", nullptr, [](const Operands& o) { return single(1.0f / o.a); }},
    {"ee", nullptr, [](const Operands& o) { return single(o.a * std::pow(10.0f, o.b)); }},
    {"pi", nullptr, [](const Operands&) { return decimal(bookPi); }},
    {"rad", nullptr, [](const Operands& o) { return decimal(o.a * (bookPi / 180.0)); }},
    {"percent", nullptr, [](const Operands& o) { return decimal(o.a / 100.0); }},
    {"floor", nullptr, [](const Operands& o) { return single(std::floor(o.a)); }},
    {"round", nullptr, [](const Operands& o) { return single(std::round(o.a)); }},
    {"ceil", nullptr, [](const Operands& o) { return single(std::ceil(o.a)); }},
    {"rand", nullptr, randomBetween},
};
// clang-format on

const std::map<std::string, Operation>& operations() {
    static const std::map<std::string, Operation> byWord = [] {
        std::map<std::string, Operation> words;
        for (const Word& word : operationWords) {
            words.emplace(word.name, word.operation);
            if (word.alias) words.emplace(word.alias, word.operation);
        }
        return words;
    }();
    return byWord;
}

using Comparison = bool (*)(float, float);
const std::map<std::string, Comparison> comparisonWords{
    {"equal", [](float a, float b) { return a == b; }},
    {"==", [](float a, float b) { return a == b; }},
    {"not", [](float a, float b) { return a != b; }},
    {"!=", [](float a, float b) { return a != b; }},
    {"greater", [](float a, float b) { return a > b; }},
    {">", [](float a, float b) { return a > b; }},
    {"greater_or_equal", [](float a, float b) { return a >= b; }},
    {">=", [](float a, float b) { return a >= b; }},
    {"less", [](float a, float b) { return a < b; }},
    {"<", [](float a, float b) { return a < b; }},
    {"less_or_equal", [](float a, float b) { return a <= b; }},
    {"<=", [](float a, float b) { return a <= b; }},
};

bool isCombination(const std::string& word) {
    return word == "and" || word == "&&" || word == "or" || word == "||";
}

// A word of the tables is taken as it is written: read as a value, "<=" would name a book property.
std::string comparisonWord(const Value& word) {
    if (word.isString()) {
        const std::string& written = word.asString();
        if (comparisonWords.count(written) || isCombination(written)) return written;
    }
    return parseString(word);
}

const Value* find(const ValueMap& map, const char* key) {
    const auto found = map.find(key);
    return found == map.end() ? nullptr : &found->second;
}

float operand(const ValueMap& map, const char* key) {
    const Value* value = find(map, key);
    return value ? parseFloat(*value) : 0.0f;
}

// "and" and "or" look only at whether their operands hold; the operands' texts are dropped. They nest
// as deep as a book makes them, so each combination is a step of the read that evaluates it.
bool combination(bool both, const Value& left, const Value& right) {
    const valuetext::ReferenceScope step("a comparison");
    if (!step.allowed()) return false;
    const auto holds = [](const Value& side) {
        ValueMap comparison = parseValueMap(side);
        comparison["then"] = Value("");
        std::string dropped;
        return parseCompare(comparison, dropped);
    };
    const bool result = both ? holds(left) && holds(right) : holds(left) || holds(right);
    return result && !step.cutOff();
}

} // namespace

std::uint32_t factorial(std::uint32_t n) {
    // 34! is a multiple of 2^32: from there on every product wraps around to 0.
    if (n >= 34) return 0;
    std::uint32_t product = 1;
    for (std::uint32_t factor = 2; factor <= n; ++factor)
        product *= factor;
    return product;
}

bool parseCompare(const ValueMap& comparison, std::string& text) {
    const Value* a = find(comparison, "a");
    const Value* word = find(comparison, "compare");
    const Value* b = find(comparison, "b");
    const Value* then = find(comparison, "then");
    if (a && word && b && then) {
        const std::string compare = comparisonWord(*word);
        std::string chosen = parseString(*then);
        bool holds = false;
        if (isCombination(compare)) {
            holds = combination(compare == "and" || compare == "&&", *a, *b);
        } else {
            const float left = parseFloat(*a);
            const float right = parseFloat(*b);
            const auto found = comparisonWords.find(compare);
            holds = found != comparisonWords.end() && found->second(left, right);
        }
        text = holds ? std::move(chosen) : std::string();
        return holds;
    }
    if (then) {
        // The default form's text is a number, unlike a full comparison's.
        text = single(parseFloat(*then));
        return true;
    }
    text.clear();
    return false;
}

std::string parseLogical(const ValueMap& condition) {
    const Value* first = find(condition, "if");
    if (!first) return {};
    std::string text;
    if (parseCompare(parseValueMap(*first), text)) return text;
    if (const Value* rest = find(condition, "else")) {
        for (const Value& comparison : parseValueVector(*rest)) {
            if (parseCompare(parseValueMap(comparison), text)) return text;
        }
    }
    return {};
}

std::string parseExpression(const std::string& name) {
    // Evaluated as one read, so that the bounds on nesting hold for the whole expression.
    return parseString(Value("$" + name + "$"));
}

std::string valuetext::evaluateExpression(const std::string& name) {
    const VariableStore* store = ValueScope::store();
    if (!store) return {};
    const auto& expressions = store->globalExpressions();
    const auto found = expressions.find(name);
    if (found == expressions.end()) return {};
    // Resolving the operands runs book code that may replace the store: hold the map itself, which costs a
    // reference, not a copy.
    const Value held = found->second;
    const ValueMap& expression = held.asValueMap();
    const Value* type = find(expression, "type");
    if (!type) return {};
    const std::string word = parseString(*type);
    // Both operands are read, their ranges drawn, whatever the word.
    const float a = operand(expression, "a");
    const float b = operand(expression, "b");
    const auto operation = operations().find(word);
    if (operation == operations().end()) return {};
    return operation->second(Operands{name, a, b, expression});
}

} // namespace quillon
