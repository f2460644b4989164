// A description in the encoding its author's editor saved it in, played through the player: its texts
// reach the page as written, and text that its encoding cannot hold is told once, where it stands.

#include "Hosts/PlayerRun.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <string>

namespace {

class DescriptionEncodingPlay : public player_test::PlayerRun {
protected:
    // A book of one page whose variable "dish" holds the text, and a label on the page that shows it.
    std::string bookIn(const std::string& name, const std::string& declaration, const std::string& text) {
        const std::string description = declaration +
                                        "<plist version=\"1.0\">\n"
                                        "<dict>\n"
                                        "\t<key>variables</key>\n"
                                        "\t<array><dict><key>variable</key><string>dish</string>\n"
                                        "\t\t<key>values</key><array><string>" +
                                        text +
                                        "</string></array></dict></array>\n"
                                        "\t<key>pages</key>\n"
                                        "\t<array><dict><key>objects</key><array><dict>\n"
                                        "\t\t<key>type</key><string>text</string>\n"
                                        "\t\t<key>text</key><string>" +
                                        text +
                                        "</string>\n"
                                        "\t\t<key>tag</key><integer>3</integer>\n"
                                        "\t</dict></array></dict></array>\n"
                                        "</dict>\n"
                                        "</plist>\n";
        const std::string folder = temp.path() + "/" + name;
        test::writeFile(folder + "/bookassets/bookmap.plist", description);
        return folder;
    }
};

const std::string latin = "Caf\xE9 cr\xE8me";
const std::string utf = "Caf\u00e9 cr\u00e8me";

} // namespace

TEST_F(DescriptionEncodingPlay, ADeclaredEncodingIsHonoured) {
    const struct {
        const char* name;
        std::string declaration;
        std::string text;
    } cases[] = {
        {"latin", "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n", latin},
        {"utf", "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n", utf},
        {"undeclared", "", utf},
    };
    for (const auto& [name, declaration, text] : cases) {
        SCOPED_TRACE(name);
        const auto run = play(bookIn(name, declaration, text), "wait-page\nprint {dish}\nget 3 string\n");
        ASSERT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(run.answers(), "= " + utf + "\n= " + utf + "\n");
        EXPECT_FALSE(run.logged("not valid")) << run.err;
    }
}

// Saved in ISO-8859-1 and declared as nothing: every accented letter is a fault, and the log says so
// once, at the first, by the name the author knows and the line in the file.
TEST_F(DescriptionEncodingPlay, TextThatIsNotValidInItsEncodingIsToldOnce) {
    const auto run = play(bookIn("undeclared", "", latin), "wait-page\nprint {dish}\n");
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.answers(), "= Caf\ufffd cr\ufffdme\n");
    const std::string told = "property list bookassets/bookmap.plist:5:38 holds text that is not valid UTF-8";
    const auto first = run.err.find(told);
    EXPECT_NE(first, std::string::npos) << run.err;
    EXPECT_EQ(run.err.find("not valid", first + told.size()), std::string::npos) << run.err;
}
