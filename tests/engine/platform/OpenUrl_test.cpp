// Opening a web page: only absolute http and https addresses with a host pass, whatever their
// case; everything else is refused with a warning. A run without a browser (headless, tests)
// records the accepted addresses instead of opening them, and a new engine forgets them.
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "TestSupport.h"
#include "engine/core/Log.h"
#include "engine/platform/Platform.h"

namespace {

using engine::Platform;

class OpenUrlTest : public edo::test::EngineTest {
protected:
    // Captures from the start of each test, so a test that counts messages for one address clears
    // it first.
    engine::LogCapture log;
};

// Puts every address to both the check and the opening call, which must agree.
TEST_F(OpenUrlTest, OnlyHttpAndHttpsAddressesWithAHostAreOpened) {
    using namespace std::string_view_literals;
    struct Case {
        std::string_view url;
        bool opened;
    } cases[] = {
        {"https://www.edo-runner.example/promotion/android/app05_jp.html", true},
        {"http://www.edo-runner.example/", true},
        {"HTTPS://WWW.EDO-RUNNER.EXAMPLE/", true},
        {"HtTp://edo-runner.example", true},
        {"https://edo-runner.example:8443/a?b=c#d", true},
        {"https://user@edo-runner.example/", true},
        {"", false},
        {"javascript:alert(1)", false},
        {"JavaScript://edo-runner.example/%0Aalert(1)", false},
        {"file:///etc/passwd", false},
        {"FILE://localhost/etc/passwd", false},
        {"data:text/html,hi", false},
        {"mailto:ninja@edo-runner.example", false},
        {"ftp://edo-runner.example/", false},
        {"intent://scan/#Intent;scheme=zxing;end", false},
        {"/promotion/app05_jp.html", false},
        {"promotion/app05_jp.html", false},
        {"//edo-runner.example/", false},
        {"www.edo-runner.example", false},
        {"https:edo-runner.example", false},
        {"https:/edo-runner.example", false},
        {"https://", false},
        {"https:///path", false},
        {"https://@/", false},
        {"https://:443/", false},
        {" https://edo-runner.example/", false},
        {"https://edo-runner.example/ ", false},
        {"https://edo-runner.example/a b", false},
        {"https://edo-runner.example/\t", false},
        {"https://edo-runner.example/\n--flag", false},
        {"https://edo-runner.example/\r", false},
        {"https://edo-runner.example/\x7f", false},
        {"https://edo-runner.example/\0evil"sv, false},
        {"https://edo-runner.example/\xe6\xb1\x9f", false},
        {"\x01https://edo-runner.example/", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.url));
        log.Clear();
        // Accepted addresses pile up over the rows, so each row is measured against the count
        // before it.
        const size_t before = Platform::urlRequests().size();
        EXPECT_EQ(Platform::IsOpenableURL(c.url), c.opened);
        EXPECT_EQ(Platform::OpenURL(c.url), c.opened);
        // Stops the test on a wrong count, since back() below needs at least one recorded address.
        ASSERT_EQ(Platform::urlRequests().size(), before + (c.opened ? 1 : 0));
        if (c.opened) {
            // The address is recorded as it was given: the row in capitals stays in capitals.
            EXPECT_EQ(Platform::urlRequests().back(), c.url);
        } else {
            // Both calls ran since the log was cleared, so exactly one warning means that the
            // check and the opening do not each write one.
            EXPECT_EQ(log.CountAtLevel(engine::LogLevel::Warning), 1);
            EXPECT_TRUE(log.Contains("OpenURL: refused"));
        }
    }
}

// The second argument receives the reason for a refusal; the table above leaves it out. The two
// reasons tell a wrong scheme from no scheme at all.
TEST_F(OpenUrlTest, ARefusedAddressIsLoggedWithItsControlCharactersShown) {
    std::string why;
    EXPECT_FALSE(Platform::IsOpenableURL("javascript:alert(1)", &why));
    EXPECT_EQ(why, "scheme other than http or https");
    EXPECT_FALSE(Platform::IsOpenableURL("page.html", &why));
    EXPECT_EQ(why, "no scheme (a relative address)");
    Platform::OpenURL("https://edo-runner.example/\n--flag");
    // The newline appears as the four characters \x0a inside the quotes, so a refused address
    // cannot split its log entry in two.
    EXPECT_TRUE(log.Contains("\"https://edo-runner.example/\\x0a--flag\""));
}

TEST_F(OpenUrlTest, WithoutABrowserAcceptedAddressesAreOnlyRecordedUntilTheNextEngine) {
    EXPECT_FALSE(Platform::opensBrowser()) << "an engine starts without a browser";
    EXPECT_TRUE(Platform::urlRequests().empty());
    EXPECT_TRUE(Platform::OpenURL("https://www.edo-runner.example/moregames/ipad_en.html"));
    EXPECT_TRUE(log.Contains("no browser in this run"));
    ASSERT_EQ(Platform::urlRequests().size(), 1u);
    // The record outlives single calls but not the engine: replacing the engine empties it.
    MakeEngine(EDO_FIXTURES_DIR);
    EXPECT_TRUE(Platform::urlRequests().empty());
}

}  // namespace
