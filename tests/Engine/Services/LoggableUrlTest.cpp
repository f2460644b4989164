#include "Engine/Services/LoggableUrl.h"

#include <gtest/gtest.h>

#include <string>

using engine::loggableUrl;

namespace {

TEST(LoggableUrl, KeepsWhereTheAddressLeadsAndDropsWhatMayBeSecret) {
    struct Case {
        std::string url, logged;
    };
    const Case cases[] = {
        {"https://books.example/moon/book.zip", "https://books.example/moon/book.zip"},
        {"https://books.example/book.zip?token=SECRET&expires=9", "https://books.example/book.zip"},
        {"https://books.example/book.zip#SECRET", "https://books.example/book.zip"},
        {"http://user:pw@127.0.0.1:8080/book.zip?token=SECRET", "http://127.0.0.1:8080/book.zip"},
        {"http://user@books.example/book.zip", "http://books.example/book.zip"},
        {"http://user:p%40ss@books.example/", "http://books.example/"},
        {"https://books.example", "https://books.example/"},
        {"HTTPS://Books.Example:443/A%20B.zip", "https://Books.Example:443/A%20B.zip"},
        {"http://[::1]:9000/book.zip?x=1", "http://[::1]:9000/book.zip"},
        {"file:///books/moon.zip?token=SECRET", "file:///books/moon.zip"},
        // Without a scheme the transfer takes it for http, and so does the log.
        {"user:pw@books.example/book.zip", "http://books.example/book.zip"},
        {"", "(an address that cannot be read)"},
        {"http://user:pw@/book.zip", "(an address that cannot be read)"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(loggableUrl(c.url), c.logged) << c.url;
}

} // namespace

namespace {

// What is stored keeps the address whole but for its login; an address without one stays as it came.
TEST(UrlWithoutLogin, DropsOnlyTheUserAndPassword) {
    struct Case {
        std::string url, stored;
    };
    const Case cases[] = {
        {"http://user:pw@127.0.0.1:8080/book.zip?id=2", "http://127.0.0.1:8080/book.zip?id=2"},
        {"https://user@books.example/book.zip", "https://books.example/book.zip"},
        {"https://books.example/book.zip?token=T", "https://books.example/book.zip?token=T"},
        {"HTTPS://Books.Example", "HTTPS://Books.Example"},
        {"not an address", "not an address"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(engine::urlWithoutLogin(c.url), c.stored) << c.url;
}

} // namespace
