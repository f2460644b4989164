#pragma once

#include <string>

// What the typed readers and the bindable readers share once a value is resolved to text.
namespace quillon::valuetext {

// The leading real number of the text, as the C library reads it, rounded to single precision; 0 when
// the text does not begin with one.
float toFloat(const std::string& text);
// The leading decimal integer of the text (blanks, a sign, digits); 0 without digits, clamped to the
// 32-bit range. "3.7" is 3 and "1e3" is 1.
int toInt(const std::string& text);
// Whether the resolved text is a random range ("a::b").
bool isRange(const std::string& text);

// The resolved text as a float; a range gives a random float from its lower bound to its higher, each
// bound resolved first.
float readFloatText(const std::string& text);

// Where the integer readers differ on purpose.
struct IntegerRules {
    // "all" reads as -1 (every instance, every repetition).
    bool allIsMinusOne;
    // The bounds of a range are read as reals and cut toward zero, so "1e2" is 100.
    bool realBounds;
};
inline constexpr IntegerRules plainIntegers{true, false};
inline constexpr IntegerRules bindableIntegers{false, true};

// The resolved text as an integer; a range gives a random integer between its bounds, both included.
int readIntText(const std::string& text, IntegerRules rules);

// A fair coin of the shared generator.
bool flipCoin();

// One step of a read that may lead further: a reference, or a comparison that combines two more. The
// first step opened when none is open starts a new read. A read follows at most
// limits::maxNestingDepth steps in a chain and limits::maxReferencesPerRead in all; a step past either
// bound is not allowed, the read is cut off (logged once for its outermost text), and every step still
// open in it then answers empty text.
class ReferenceScope {
public:
    explicit ReferenceScope(const std::string& text);
    ~ReferenceScope();
    ReferenceScope(const ReferenceScope&) = delete;
    ReferenceScope& operator=(const ReferenceScope&) = delete;

    bool allowed() const { return allowed_; }
    // Whether the read under way has been cut off, here or deeper down.
    bool cutOff() const;

private:
    bool allowed_ = false;
};

// The named expression's result, evaluated as a step of the read that resolves "$name$";
// parseExpression starts such a read.
std::string evaluateExpression(const std::string& name);

} // namespace quillon::valuetext
