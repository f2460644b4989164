/*
 * Pins down how property lists are read from text and files and how settings are written back. The
 * fixture sends the log into lines, so a test checks both the result and what was said about it:
 * refused input gives an empty result and one line with the reason and often its place. Damaged
 * numbers and wrongly encoded text are repaired instead of refused. Most inputs are short bodies
 * wrapped by plist(), while nested() and depthOf() build and measure deep ones.
 */
#include "Engine/Core/PropertyList.h"
#include "Engine/Core/Limits.h"
#include "Engine/Core/Log.h"

#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <limits>

using namespace engine;

namespace {

std::string plist(const std::string& body) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n" + body + "\n</plist>\n";
}

// nested(2) gives <array><array></array></array>. The innermost level is empty.
std::string nested(int depth, const std::string& open = "<array>", const std::string& close = "</array>") {
    std::string text;
    for (int i = 0; i < depth; ++i)
        text += open;
    for (int i = 0; i < depth; ++i)
        text += close;
    return text;
}

// Counts levels by following the first element of each array, in a loop and without recursion. For
// nested(2) the outer array makes depth 1, and the empty inner one returns 1 + 1 = 2. A value that
// is not an array ends the walk.
int depthOf(const Value& value) {
    int depth = 0;
    for (const Value* v = &value; v->isVector(); ++depth) {
        if (v->asValueVector().empty()) return depth + 1;
        v = &v->asValueVector().front();
    }
    return depth;
}

} // namespace

class PropertyListTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The sink captures this fixture, so TearDown must put the former one back before the
        // fixture goes away.
        previous_ = setLogSink([this](const std::string& line) { lines.push_back(line); });
    }
    void TearDown() override { setLogSink(previous_); }

    std::vector<std::string> lines;

private:
    LogSink previous_;
};

TEST_F(PropertyListTest, ReadsEveryKindOfValue) {
    const auto map = PropertyList::readString(plist(R"(
<dict>
    <key>title</key><string>The Fox &amp; the Crow</string>
    <key>pages</key><integer>-12</integer>
    <key>scale</key><real>0.25</real>
    <key>shown</key><true/>
    <key>hidden</key><false/>
    <key>created</key><date>2015-03-01T10:00:00Z</date>
    <key>blob</key><data>
        SGVs
        bG8=
    </data>
    <key>objects</key>
    <array>
        <dict><key>type</key><string>sprite</string></dict>
        <integer>7</integer>
        <array/>
    </array>
    <key>empty</key><dict/>
</dict>)"));
    ASSERT_TRUE(map);
    EXPECT_EQ(map->at("title"), Value("The Fox & the Crow"));
    EXPECT_EQ(map->at("pages"), Value(std::int64_t{-12}));
    EXPECT_EQ(map->at("scale"), Value(0.25));
    EXPECT_EQ(map->at("shown"), Value(true));
    EXPECT_EQ(map->at("hidden"), Value(false));
    // Dates have no type of their own here and come out as the text that was written.
    EXPECT_EQ(map->at("created"), Value("2015-03-01T10:00:00Z"));
    // The base64 text is split over two indented lines, so white space inside it has to be
    // skipped.
    EXPECT_EQ(map->at("blob"), Value("Hello"));
    const ValueVector& objects = map->at("objects").asValueVector();
    ASSERT_EQ(objects.size(), 3u);
    EXPECT_EQ(objects[0].asValueMap().at("type"), Value("sprite"));
    EXPECT_EQ(objects[1], Value(7));
    EXPECT_TRUE(objects[2].isVector());
    EXPECT_TRUE(map->at("empty").isMap());
    EXPECT_TRUE(lines.empty());
}

TEST_F(PropertyListTest, TextIsKeptAsWritten) {
    // Covers what a reader could easily lose or change: outer spaces, a line break, markup inside
    // CDATA, and text cut in two by a comment, which must be joined again.
    const auto map = PropertyList::readString(plist(R"(<dict>
    <key>spaces</key><string>  two  </string>
    <key>lines</key><string>a
b</string>
    <key>none</key><string/>
    <key>cdata</key><string><![CDATA[<b>bold</b>]]></string>
    <key>split</key><string>one<!-- a note -->two</string>
    <key>letters</key><string>Größe ✓ &#x263A;</string>
</dict>)"));
    ASSERT_TRUE(map);
    EXPECT_EQ(map->at("spaces").asString(), "  two  ");
    EXPECT_EQ(map->at("lines").asString(), "a\nb");
    EXPECT_EQ(map->at("none").asString(), "");
    EXPECT_EQ(map->at("cdata").asString(), "<b>bold</b>");
    EXPECT_EQ(map->at("split").asString(), "onetwo");
    EXPECT_EQ(map->at("letters").asString(), "Größe ✓ \u263A");
}

TEST_F(PropertyListTest, RepeatedKeyKeepsTheLast) {
    const auto map =
        PropertyList::readString(plist("<dict><key>b</key><integer>1</integer><key>a</key><string>x</"
                                       "string><key>b</key><integer>2</integer></dict>"));
    ASSERT_TRUE(map);
    EXPECT_EQ(map->size(), 2u);
    // The second b replaces the first without adding an entry, so the map holds two keys.
    EXPECT_EQ(map->at("b"), Value(2));
}

TEST_F(PropertyListTest, IntegersAreClampedToSixtyFourBits) {
    constexpr auto max = std::numeric_limits<std::int64_t>::max();
    constexpr auto min = std::numeric_limits<std::int64_t>::min();
    // Spaces around the number and a plus sign are accepted, a fraction is cut off (12.9 gives
    // 12), an exponent is applied (-1e3 gives -1000), and what lies outside the range goes to the
    // nearest end. Text without a number gives 0.
    const std::pair<const char*, std::int64_t> cases[] = {
        {"42", 42},
        {" +7 ", 7},
        {"-0", 0},
        {"9223372036854775807", max},
        {"-9223372036854775808", min},
        {"9223372036854775808", max},
        {"-123456789012345678901234567890", min},
        {"12.9", 12},
        {"-1e3", -1000},
        {"1e300", max},
        {"nan", 0},
        {"", 0},
        {"twelve", 0},
    };
    for (const auto& [text, expected] : cases) {
        const auto value = PropertyList::readValue(plist(std::string("<integer>") + text + "</integer>"));
        ASSERT_TRUE(value) << text;
        // Even unusable text yields an Integer, so callers find the type that the element named.
        EXPECT_EQ(value->getType(), Value::Type::Integer) << text;
        EXPECT_EQ(value->asInt64(), expected) << text;
    }
}

TEST_F(PropertyListTest, RealsAreAlwaysFinite) {
    constexpr double max = std::numeric_limits<double>::max();
    // Too large a number becomes the largest double with its sign, and too small a one becomes 0:
    // 0.0000000001e-320 is 1e-330, below the smallest double of about 5e-324. The long row of
    // digits overflows without an exponent, and infinity is clamped in the same way.
    const std::pair<const char*, double> cases[] = {
        {"0.5", 0.5},
        {" -2.25e2 ", -225.0},
        {"+3", 3.0},
        {"1e400", max},
        {"-1e400", -max},
        {"100000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000"
         "000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000"
         "000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000"
         "00000000000000000000000000000",
         max},
        {"1e-400", 0.0},
        {"0.0000000001e-320", 0.0},
        {"1e99999999999999999999999", max},
        {"inf", max},
        {"-infinity", -max},
        {"nan", 0.0},
        {"half", 0.0},
    };
    for (const auto& [text, expected] : cases) {
        const auto value = PropertyList::readValue(plist(std::string("<real>") + text + "</real>"));
        ASSERT_TRUE(value) << text;
        EXPECT_EQ(value->getType(), Value::Type::Double) << text;
        EXPECT_EQ(value->asDouble(), expected) << text;
    }
}

TEST_F(PropertyListTest, MalformedXmlSaysWhatAndWhere) {
    // The 27 characters up to x are followed by "</" in columns 28 and 29, so the name of the end
    // tag starts in column 30.
    EXPECT_FALSE(PropertyList::readString(plist("<dict><key>a</key><string>x</dict>")));
    ASSERT_EQ(lines.size(), 1u);
    // Line 3, at the name of the end tag that does not match.
    EXPECT_NE(lines[0].find("property list text:3:30 is malformed"), std::string::npos) << lines[0];
    EXPECT_FALSE(PropertyList::readString(""));
    EXPECT_EQ(lines.size(), 2u);
}

// The parser would stop at a NUL: what stands after one would be dropped, or an unfinished tag taken as
// closed. From a file and from memory alike, the description is refused and the NUL's place is named.
TEST_F(PropertyListTest, ANulByteAnywhereIsMalformed) {
    using namespace std::string_literals;
    const std::pair<std::string, const char*> cases[] = {
        {"<dict/\0>"s, "1:7"},
        {"<plist><dict/></plist>\0<junk"s, "1:23"},
        {plist("<dict><key>a</key><string>x</string></dict>") + "\0"s, "5:1"},
        {"\0<plist><dict/></plist>"s, "1:1"},
    };
    test::TempDir dir;
    for (const auto& [text, place] : cases) {
        lines.clear();
        EXPECT_FALSE(PropertyList::readString(text)) << place;
        EXPECT_FALSE(PropertyList::readValue(text)) << place;
        test::writeFile(dir.file("nul.plist"), text);
        // The second argument is the name that messages use in place of the real path.
        EXPECT_FALSE(PropertyList::readFile(dir.file("nul.plist"), "book/nul.plist")) << place;
        // One line from each of the three readers, in the order of the calls: lines[0] comes from
        // readString and lines[2] from readFile.
        ASSERT_EQ(lines.size(), 3u) << place;
        EXPECT_EQ(lines[0], "property list text:" + std::string(place) + " is malformed: a NUL byte");
        EXPECT_EQ(lines[2],
                  "property list book/nul.plist:" + std::string(place) + " is malformed: a NUL byte");
    }
}

// Lines count from 1 and end at a line feed, a carriage return, or both together; columns count
// characters from 1, a tab as one, and a byte-order mark as none.
TEST_F(PropertyListTest, APlaceIsALineAndAColumnOfCharacters) {
    // A refused element is placed at its name, one column after the "<". In the first case the tab
    // is column 1 and "<" column 2, hence 3:3. In the fourth, "Größe ✓" counts as 7 columns
    // although it takes more bytes, which puts the name at 11 + 7 + 6 + 2 = 26.
    const std::pair<std::string, const char*> cases[] = {
        {"<dict>\n\t<key>a</key>\n\t<colour/>", "3:3"},      {"<dict>\r\n\r\n<key>a</key><colour/>", "3:14"},
        {"<dict>\r<key>a</key>\r<colour/>", "3:2"},          {"<dict><key>Größe ✓</key><colour/>", "1:26"},
        {"\xEF\xBB\xBF<dict><key>a</key><colour/>", "1:20"},
    };
    for (const auto& [text, place] : cases) {
        lines.clear();
        EXPECT_FALSE(PropertyList::readString(text + "</dict>")) << place;
        ASSERT_EQ(lines.size(), 1u) << place;
        EXPECT_EQ(lines[0],
                  "property list text:" + std::string(place) + " is refused: unknown element <colour>");
    }
}

// A description is read in the encoding that its declaration names, and its values come out as UTF-8. A
// byte that is not valid in that encoding reads as U+FFFD and is told once, at its first place.
TEST_F(PropertyListTest, TextIsReadInTheEncodingItDeclares) {
    const auto declared = [](const std::string& name) {
        return "<?xml version=\"1.0\" encoding=\"" + name + "\"?>\n";
    };
    const auto dish = [](const std::string& text) {
        return "<plist>\n<dict><key>dish</key>\n<string>" + text + "</string><key>d2</key><string>" + text +
               "</string></dict>\n</plist>\n";
    };
    const std::string latin = "Caf\xE9 cr\xE8me";
    const std::string utf = "Caf\u00e9 cr\u00e8me";
    const std::string marked = "Caf\ufffd cr\ufffdme";
    const std::string told = " holds text that is not valid ";
    // Here said holds the beginnings of the expected log lines, and an empty list means that
    // nothing may be logged.
    struct Case {
        const char* name;
        std::string text;
        std::string value;
        std::vector<std::string> said;
    };
    // Two cases show which encoding wins: a byte-order mark overrides a declared ISO-8859-1, and
    // an encoding that is not supported falls back to UTF-8 with a line in the log.
    const std::vector<Case> cases{
        {"ISO-8859-1", declared("ISO-8859-1") + dish(latin), utf, {}},
        {"its other names, in any case, in single quotes",
         "<?xml version='1.0' encoding='latin1' ?>" + dish(latin),
         utf,
         {}},
        {"UTF-8", declared("UTF-8") + dish(utf), utf, {}},
        {"no declaration", dish(utf), utf, {}},
        {"a byte-order mark", "\xEF\xBB\xBF" + declared("ISO-8859-1") + dish(utf), utf, {}},
        {"US-ASCII", declared("us-ascii") + dish("Cafe"), "Cafe", {}},
        {"ISO-8859-1 bytes as UTF-8",
         declared("UTF-8") + dish(latin),
         marked,
         {"property list text:4:12" + told +
          "UTF-8: each such byte reads as U+FFFD (a description in "
          "another encoding names it in its XML declaration)"}},
        {"no declaration either", dish(latin), marked, {"property list text:3:12" + told + "UTF-8"}},
        {"ISO-8859-1 bytes as US-ASCII",
         declared("US-ASCII") + dish(latin),
         marked,
         {"property list text:4:12" + told + "US-ASCII"}},
        {"an encoding not read",
         declared("KOI8-R") + dish(utf),
         utf,
         {"property list text declares the encoding \"KOI8-R\", which is not read: it is read as UTF-8"}},
    };
    for (const auto& [name, text, value, said] : cases) {
        SCOPED_TRACE(name);
        lines.clear();
        const auto map = PropertyList::readString(text);
        ASSERT_TRUE(map);
        EXPECT_EQ(map->at("dish").asString(), value);
        EXPECT_EQ(map->at("d2").asString(), value);
        // Has to be fatal, since the loop below indexes lines by the size of said.
        ASSERT_EQ(lines.size(), said.size());
        for (std::size_t i = 0; i < said.size(); ++i)
            EXPECT_EQ(lines[i].substr(0, said[i].size()), said[i]);
    }
    // A place counts a character of ISO-8859-1 as one column, as it does one of UTF-8.
    lines.clear();
    EXPECT_FALSE(
        PropertyList::readString(declared("ISO-8859-1") + "<dict><key>Caf\xE9</key><colour/></dict>"));
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0], "property list text:2:23 is refused: unknown element <colour>");
}

TEST_F(PropertyListTest, MisshapenDescriptionIsRefusedWholly) {
    // Each body is well-formed XML whose structure is wrong for a property list. The second string
    // is part of the reason expected in the log.
    const std::pair<const char*, const char*> cases[] = {
        {"<dict><key>a</key></dict>", "no value"},
        {"<dict><string>a</string><string>b</string></dict>", "where a key belongs"},
        {"<dict><key>a</key><colour>red</colour></dict>", "unknown element"},
        {"<dict><key>a</key><array><key>b</key></array></dict>", "outside a dict"},
        {"<array/>", "does not hold a dict"},
        {"<dict/><dict/>", "more than one value"},
    };
    for (const auto& [body, reason] : cases) {
        lines.clear();
        EXPECT_FALSE(PropertyList::readString(plist(body))) << body;
        ASSERT_EQ(lines.size(), 1u) << body;
        EXPECT_NE(lines[0].find(reason), std::string::npos) << lines[0];
    }
}

TEST_F(PropertyListTest, RootMayBeAnyValue) {
    const auto list = PropertyList::readValue(plist("<array><integer>1</integer><true/></array>"));
    ASSERT_TRUE(list);
    EXPECT_EQ(*list, Value(ValueVector{Value(1), Value(true)}));
    const auto empty = PropertyList::readValue(plist(""));
    // An empty plist is read successfully and holds a null value, which differs from the empty
    // result of a refusal.
    ASSERT_TRUE(empty);
    EXPECT_TRUE(empty->isNull());
    // A bare dict, without the plist element around it, is read as well.
    const auto bare = PropertyList::readString("<dict><key>a</key><integer>1</integer></dict>");
    ASSERT_TRUE(bare);
    EXPECT_EQ(bare->at("a"), Value(1));
}

TEST_F(PropertyListTest, NestingUpToTheLimitIsRead) {
    // Exactly at the limit, so together with the next test this fixes on which side the boundary
    // lies.
    const auto deepest = PropertyList::readValue(plist(nested(limits::maxNestingDepth)));
    ASSERT_TRUE(deepest);
    EXPECT_EQ(depthOf(*deepest), limits::maxNestingDepth);
    EXPECT_TRUE(lines.empty());
}

TEST_F(PropertyListTest, NestingBeyondTheLimitIsRefused) {
    // One level too many tests the boundary itself; 100000 levels test that far deeper input is
    // refused in the same orderly way, with a single line.
    for (const int depth : {limits::maxNestingDepth + 1, 100000}) {
        lines.clear();
        EXPECT_FALSE(PropertyList::readValue(plist(nested(depth)))) << depth;
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_NE(lines[0].find("nested deeper than"), std::string::npos) << lines[0];
    }
    // Dicts count as levels too, below a perfectly ordinary top.
    const std::string deepDicts = nested(limits::maxNestingDepth, "<dict><key>k</key>", "</dict>");
    EXPECT_FALSE(PropertyList::readString(plist("<dict><key>page</key>" + deepDicts + "</dict>")));
}

TEST_F(PropertyListTest, ReadsFilesAndRefusesWhatItCannot) {
    test::TempDir dir;
    test::writeFile(dir.file("book.plist"), plist("<dict><key>title</key><string>Moon</string></dict>"));
    const auto map = PropertyList::readFile(dir.file("book.plist"));
    ASSERT_TRUE(map);
    EXPECT_EQ(map->at("title"), Value("Moon"));

    EXPECT_FALSE(PropertyList::readFile(dir.file("missing.plist")));
    EXPECT_EQ(lines.size(), 1u);

    // A file is named as its reader's caller knows it, and the caller may have the line that refused it.
    test::writeFile(dir.file("book.plist"), plist("<dict>\n\t<key>a</key>\n</plist>"));
    lines.clear();
    std::string fault;
    EXPECT_FALSE(PropertyList::readFile(dir.file("book.plist"), "bookassets/bookmap.plist", &fault));
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(fault, lines[0]);
    EXPECT_EQ(fault, "property list bookassets/bookmap.plist:5:3 is malformed: Start-end tags mismatch");

    // A sparse file: the size is refused before anything is read.
    const std::string huge = dir.file("huge.plist");
    test::writeFile(huge, "");
    // One byte over the limit, made by extending the file instead of writing that much data.
    std::filesystem::resize_file(huge, limits::maxPropertyListBytes + 1);
    lines.clear();
    EXPECT_FALSE(PropertyList::readFile(huge));
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("bytes"), std::string::npos) << lines[0];
}

TEST_F(PropertyListTest, WrittenSettingsReadBackTheSame) {
    test::TempDir dir;
    // Values that a careless round trip would change. XML parsers turn a raw carriage return and
    // line feed into a line feed, so the return has to be written in another form. XML 1.0 does
    // not allow the control characters 7 and 1 in text. -9007199254740993 is -(2^53 + 1), which a
    // double cannot hold, and 5e-324 is the smallest positive double.
    ValueMap settings{
        {"name", Value("Ann & <Bob>\r\n\t")},
        {"bell", Value(std::string("ring\x07\x01", 6))},
        {"count", Value(std::int64_t{-9007199254740993})},
        {"ratio", Value(0.1)},
        {"tiny", Value(5e-324)},
        {"on", Value(true)},
        {"off", Value(false)},
        {"nested", Value(ValueMap{{"list", Value(ValueVector{Value(1), Value("two"), Value(ValueVector{})})},
                                  {"none", Value(ValueMap{})}})},
    };
    ASSERT_TRUE(PropertyList::writeFile(dir.file("settings.plist"), settings));
    const auto back = PropertyList::readFile(dir.file("settings.plist"));
    ASSERT_TRUE(back);
    EXPECT_EQ(*back, settings);
    // No file with this suffix may be left beside the settings once the write has succeeded.
    EXPECT_FALSE(std::filesystem::exists(dir.file("settings.plist.partial")));
}

TEST_F(PropertyListTest, WritingChangesOnlyWhatAPropertyListCannotSay) {
    // A property list has no single-precision number, no byte and no null. The float is written as
    // 0.8, not as the 0.800000011920929 that widening it would give, and the byte becomes an
    // integer. A null is left out, so in the list the 3 moves up to the first place.
    ValueMap settings{{"volume", Value(0.8f)},
                      {"letter", Value(static_cast<unsigned char>(65))},
                      {"nothing", Value()},
                      {"list", Value(ValueVector{Value(), Value(3)})}};
    const auto text = PropertyList::writeString(settings);
    ASSERT_TRUE(text);
    const auto back = PropertyList::readString(*text);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->at("volume"), Value(0.8));
    EXPECT_EQ(back->at("letter"), Value(65));
    EXPECT_EQ(back->count("nothing"), 0u);
    EXPECT_EQ(back->at("list"), Value(ValueVector{Value(3)}));
}

TEST_F(PropertyListTest, TooDeepSettingsAreNotWritten) {
    Value deep = Value(ValueMap{});
    // The innermost empty map is a level of its own, so the loop ends with maxNestingDepth + 1
    // levels, one too many.
    for (int i = 0; i < limits::maxNestingDepth; ++i)
        deep = Value(ValueMap{{"k", deep}});
    test::TempDir dir;
    EXPECT_FALSE(PropertyList::writeFile(dir.file("deep.plist"), deep.asValueMap()));
    EXPECT_EQ(lines.size(), 1u);
    // The refusal must not leave a file behind, not even an empty one.
    EXPECT_FALSE(std::filesystem::exists(dir.file("deep.plist")));
}
