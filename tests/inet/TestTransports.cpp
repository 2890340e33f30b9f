#include "fakes/CoreFixture.h"
#include "inet/WebServer.h"
#include "platform/linux/files/PosixFiles.h"
#include "platform/linux/web/CurlAddress.h"
#include "platform/linux/web/CurlHttp.h"
#include "platform/qt/CurlTransferControl.h"
#include "platform/qt/QtEvents.h"

#include <cstdlib>
#include <sys/resource.h>

using namespace korvalin;

namespace {

namespace fs = std::filesystem;

enum class Transport { Loop, Control };

/// While something is waited for, `SecondsPerWait` pass by the fake clock.
class HurriedEvents : public QtEvents {
  public:
    explicit HurriedEvents(FakeClock& clock) : clock_(clock) {}
    void Wait(int) override {
        QtEvents::Wait(2);
        clock_.Advance(SecondsPerWait);
    }
    double SecondsPerWait = 0;

  private:
    FakeClock& clock_;
};

/// Real transfers from the misbehaving server, under a clock that stands still unless a test lets it run.
class Transports : public CoreFixture, public testing::WithParamInterface<Transport> {
  protected:
    Transports() {
        KeepDataInFolder();
        WriteTexts("ENG\tsection\t1\ttext\r\n");
        EXPECT_TRUE(language.LoadLanguageChoices() && language.UseLanguage("ENG"));
        fetch.UseControl(IsLoop() ? nullptr : &control);
    }
    ~Transports() override { fetch.UseControl(nullptr); }

    bool IsLoop() const { return GetParam() == Transport::Loop; }
    std::string Page(const std::string& path) { return fetch.HtmLoadPage(server.Http() + path); }
    bool Download(const std::string& path) {
        return fetch.HtmDownloadFile(server.Http() + path, folder.Path(), "file.htm");
    }
    std::string Account(const std::string& url) { // of the user and the password that the server was shown
        const std::string seen = fetch.HtmLoadPage(url);
        return seen.substr(seen.find('\n') + 1);
    }

    WebServer server;
    // What the loop waits a minute for is over in a second here; the control goes by the clock.
    CurlRules rules{5, 1, 120, (server.Folder / "ca.pem").string()};
    HurriedEvents hurried{clock};
    PosixFiles realFiles;
    CurlAddressReader realReader;
    CurlHttp curl{rules};
    CurlTransferControl control{{5, 60, 120, rules.TrustedCertificates}};
    WebFetch::Parts FetchParts(Http& transport) {
        return {.Http = transport,
                .Settings = settings,
                .Errors = errors,
                .Files = realFiles,
                .Events = hurried,
                .Clock = clock,
                .Language = language,
                .DataFolder = dataFolder,
                .AddressReader = realReader,
                .Version = {2, 3, 12}};
    }
    WebFetch fetch{FetchParts(curl)};
    const std::string page = [] {
        std::string text;
        for (int i = 0; i < 20; ++i)
            text += "<p>All is well.</p>";
        return text;
    }();
};

INSTANTIATE_TEST_SUITE_P(Both, Transports, testing::Values(Transport::Loop, Transport::Control),
                         [](const auto& given) {
                             return given.param == Transport::Loop ? "Loop" : "Control";
                         });

TEST_P(Transports, BringPagesAndFilesWholeOrNotAtAll) {
    struct {
        const char* Path;
        bool Page, File;
        const char *LoopStatus, *ControlStatus; ///< how the state begins after the file
    } const rows[] = {
        {"page", true, true, "", ""},
        {"slow", true, true, "", ""},
        {"chunked", true, true, "", ""},
        {"chunked/cut", false, false, "18:", "18:"},
        {"gzip", true, true, "", ""},
        {"more", true, true, "", ""},
        {"early", false, false, "18:", "18:"},
        {"endless", true, false, "0:of unknown length", "0:of unknown length"},
        {"empty", false, false, "NoData", "NoData"},
        {"status/404", false, false, "404", "404 Not Found"},
        {"status/503", false, false, "503:", "503:"},
        {"status/300", false, false, "300:", "300:"},
        {"status/206", false, false, "206:", "206:"},
        {"headers", false, false, "23:", "23:"},
        {"away?to=/page", true, true, "", ""},
        {"hops/10", true, true, "", ""},
        {"hops/11", false, false, "47:", "47:"},
        {"loop", false, false, "47:", "47:"},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(Page(row.Path), row.Page ? page : "") << row.Path;
        fs::remove(folder / "file.htm");
        EXPECT_EQ(Download(row.Path), row.File) << row.Path;
        const std::string& status = fetch.State().Status;
        EXPECT_TRUE(status.starts_with(IsLoop() ? row.LoopStatus : row.ControlStatus))
            << row.Path << " " << status;
        EXPECT_EQ(status.empty(), row.File) << row.Path << " " << status;
        EXPECT_EQ(fs::exists(folder / "file.htm"), row.File) << row.Path;
        if (row.File) {
            EXPECT_EQ(folder.Read("file.htm"), page) << row.Path;
        }
    }
    for (const char* address : {"http://127.0.0.1:1/nobody-listens", "no address"})
        EXPECT_FALSE(fetch.HtmDownloadFile(address, folder.Path(), "file.htm"));
}

TEST_P(Transports, TakeAPageThatSays404AtItsBeginningForMissing) {
    EXPECT_EQ(Page("words?before=998"), "");
    EXPECT_EQ(fetch.State().Failure, FetchFailure::Missing);
    EXPECT_EQ(Page("words?before=999") != "", IsLoop());
    EXPECT_FALSE(Download("words?before=0"));
    EXPECT_TRUE(Download("words?before=1100"));
}

TEST_P(Transports, CutLongPagesOffAndRefuseLongFiles) {
    constexpr std::size_t longest = 4 * 1024 * 1024;
    EXPECT_EQ(Page("long/5").size(), longest);
    EXPECT_EQ(Page("bomb/50").size(), longest);
    EXPECT_FALSE(Download("huge"));
    EXPECT_EQ(fetch.State().Status, "0:too long");
    std::vector<FetchProgress> seen;
    fetch.Plug({[&](const FetchProgress& progress) { seen.push_back(progress); }, [](const std::string&) {}});
    EXPECT_TRUE(Download("slow"));
    EXPECT_GT(seen.size(), 5U) << "the bar moves";
    EXPECT_EQ(seen.back().ChunkSize, IsLoop() ? 2048U : 1024U);
    EXPECT_EQ(seen.back().Received, 380U);
    EXPECT_EQ(seen.back().Announced, 380U);
}

TEST_P(Transports, GiveASilentServerUp) {
    hurried.SecondsPerWait = 7; // a minute of silence
    for (const char* path : {"stall", "silent"}) {
        if (IsLoop() && path == std::string("silent")) continue; // takes its time
        EXPECT_EQ(Page(path), "") << path;
        EXPECT_EQ(fetch.State().Status, IsLoop() ? "28:Timeout was reached" : "0:timed out");
    }
    EXPECT_EQ(Log().find("\tInet\tInet timed out\r\n") != std::string::npos, !IsLoop()) << Log();
    hurried.SecondsPerWait = 0;
    EXPECT_EQ(Page("page"), page) << "the next one is not disturbed";
}

TEST_P(Transports, TrustNobodyWithoutACertificateAndSendNothingInTheClear) {
    EXPECT_EQ(fetch.HtmLoadPage(server.Https() + "page"), page);
    EXPECT_EQ(fetch.HtmLoadPage(server.Https() + "away?to=" + server.Https() + "page"), page);
    EXPECT_EQ(fetch.HtmLoadPage(server.WronglyCertified() + "page"), "");
    EXPECT_TRUE(fetch.State().Status.starts_with("60:")) << fetch.State().Status;
    EXPECT_EQ(fetch.HtmLoadPage(server.Https() + "away?to=" + server.Http() + "page"), "") << "leaves https";
    // A machine may call itself by any address; only the loopback's own is let through without encryption.
    const std::string port = server.Http().substr(server.Http().rfind(':'));
    EXPECT_EQ(fetch.HtmLoadPage("http://0.0.0.0" + port + "page"), "");
    EXPECT_EQ(Page("away?to=http://0.0.0.0" + port + "page"), "");
    EXPECT_EQ(fetch.HtmLoadPage("http://localhost" + port + "page"), page);
    EXPECT_EQ(fetch.HtmLoadPage("ftp://127.0.0.1" + port + "page"), "");
    EXPECT_EQ(fetch.HtmLoadPage("file://" + (server.Folder / "ca.pem").string()), "");
    rules.TrustedCertificates.clear();
    CurlHttp distrustful{rules};
    CurlTransferControl distrustfulControl{rules};
    WebFetch other(FetchParts(distrustful));
    if (!IsLoop()) other.UseControl(&distrustfulControl);
    EXPECT_EQ(other.HtmLoadPage(server.Https() + "page"), "") << "a certificate of the server's own making";
    EXPECT_TRUE(other.State().Status.starts_with("60:")) << other.State().Status;
    other.UseControl(nullptr);
}

TEST_P(Transports, GiveUpAServerThatOnlyTrickles) {
    CurlRules impatient = rules;
    impatient.SilenceSeconds = 60;
    impatient.SlowSeconds = 2;
    CurlHttp loop{impatient};
    CurlTransferControl other{impatient};
    WebFetch slow(FetchParts(loop));
    if (!IsLoop()) slow.UseControl(&other);
    EXPECT_EQ(slow.HtmLoadPage(server.Http() + "trickle"), "");
    EXPECT_TRUE(slow.State().Status.starts_with("28:")) << slow.State().Status;
    slow.UseControl(nullptr);
}

TEST_P(Transports, PutLargeFilesOnTheDiskAsTheyCome) {
    [[maybe_unused]] constexpr long megabyte = 1024;
    const auto peak = [] {
        rusage usage{};
        getrusage(RUSAGE_SELF, &usage);
        return usage.ru_maxrss; // kilobytes
    };
    [[maybe_unused]] const long before = peak();
    EXPECT_TRUE(Download("long/150"));
    EXPECT_EQ(fs::file_size(folder / "file.htm"), 150'000'000U);
#ifndef __SANITIZE_ADDRESS__ // which keeps what was freed for a while
    EXPECT_LT(peak() - before, 40 * megabyte);
#endif
    hurried.SecondsPerWait = 0;
    fetch.Plug({[&](const FetchProgress& progress) {
                    if (progress.Received > 5'000'000) fetch.Cancel();
                },
                [](const std::string&) {}});
    fs::remove(folder / "file.htm");
    EXPECT_FALSE(Download("long/150"));
    EXPECT_EQ(std::distance(fs::directory_iterator(folder.Path()), {}), 1) << "only the program's folder";
}

TEST_P(Transports, TellTheAccountToTheProxyThatAsksAndToNobodyElse) {
    settings.SetReg("FirewallUse", true);
    settings.SetReg("FirewallUser", std::string("j doe"));
    settings.SetRegPassword(Keys::FirewallPassword, "p@ss:/wörd#");
    EXPECT_EQ(Account(server.Http() + "echo"), "") << "a site gets nothing";
    EXPECT_EQ(Account(server.Https() + "echo"), "");
    for (const std::string scheme : {"Basic", "Digest"}) {
        setenv("https_proxy", server.Proxy(scheme).c_str(), 1);
        server.TakeRequests();
        EXPECT_EQ(Account(server.Https() + "echo"), "") << fetch.State().Status;
        const Lines requests = server.TakeRequests();
        ASSERT_EQ(requests.size(), 3U) << "refused, let through, and the page";
        EXPECT_EQ(requests[0], "CONNECT -");
        EXPECT_EQ(requests[1], "CONNECT " + scheme);
        settings.SetReg("FirewallUse", false);
        EXPECT_EQ(fetch.HtmLoadPage(server.Https() + "echo"), "");
        settings.SetReg("FirewallUse", true);
    }
    unsetenv("https_proxy");
}

TEST_P(Transports, TellWhoTheyAreAndKeepTheAccountOutOfSight) {
    EXPECT_EQ(Page("echo"), "Korvalin-V2312; ENG\n");
    settings.SetReg("Test", true);
    EXPECT_EQ(Page("echo"), "Korvalin-Test V2312\n");
    settings.SetReg("FirewallUse", true);
    settings.SetReg("FirewallUser", std::string("j doe"));
    settings.SetRegPassword(Keys::FirewallPassword, "p@ss:/wörd#");
    const std::string port = server.Http().substr(server.Http().rfind(':'));
    static_cast<void>(fetch.GetURLSource("http://joe:geheim@127.0.0.1" + port + "gone", {}, true));
    EXPECT_EQ(fetch.State().Status, "404");
    EXPECT_NE(Log().find("\tINET\tURL not found " + server.Http() + "gone\r\n"), std::string::npos) << Log();
    for (const char* secret : {"geheim", "p@ss", "p%40ss"}) {
        EXPECT_EQ(Log().find(secret), std::string::npos);
        EXPECT_EQ(fetch.State().Url.find(secret), std::string::npos);
    }
}

TEST_P(Transports, AreGivenUpOnRequest) {
    fetch.Plug({[&](const FetchProgress&) { fetch.Cancel(); }, [](const std::string&) {}});
    EXPECT_FALSE(Download("long/20"));
    EXPECT_EQ(fetch.State().Status, "0:cancelled");
    EXPECT_FALSE(fs::exists(folder / "file.htm"));
    fetch.Plug({});
    EXPECT_TRUE(Download("page"));
}

TEST_P(Transports, SaveNothingWhereNothingCanBeSaved) {
    EXPECT_FALSE(fetch.HtmDownloadFile(server.Http() + "page", folder / "missing", "file.htm"));
    EXPECT_EQ(fetch.State().Status, "0:cannot be written: file.htm");
    EXPECT_FALSE(fetch.HtmDownloadFile(server.Http() + "page", folder.Path(), ""))
        << "no name, and none in the address";
    EXPECT_FALSE(fetch.HtmDownloadFile(server.Http() + "page", folder.Path(), "../file.htm"));
}

using BackgroundTransfer = Transports;

INSTANTIATE_TEST_SUITE_P(Control, BackgroundTransfer, testing::Values(Transport::Control));

TEST_P(BackgroundTransfer, RunsBesideEverythingElseOneAtATime) {
    ASSERT_TRUE(fetch.Inet_GetBgrd(server.Http() + "slow", folder / "slow.htm"));
    EXPECT_TRUE(fetch.Inet_GetBgrd(server.Http() + "page", {})) << "one is running";
    EXPECT_EQ(Page("page"), "") << "and this would be another";
    EXPECT_EQ(fetch.State().Url, server.Http() + "slow");
    int turns = 0;
    for (; fetch.State().LastState != TransferState::Finished && turns < 10'000; ++turns)
        hurried.Wait(0);
    EXPECT_GT(turns, 5) << "the window would not have stood still";
    EXPECT_EQ(fetch.State().Status, "");
    EXPECT_EQ(folder.Read("slow.htm").size(), 380U);
    settings.SetReg("NoInet", true);
    EXPECT_FALSE(fetch.Inet_GetBgrd(server.Http() + "page", {}));
}

TEST_P(BackgroundTransfer, EndsByItselfAfterTwoMinutesOfSilence) {
    ASSERT_TRUE(fetch.Inet_GetBgrd(server.Http() + "stall", {}));
    while (fetch.State().LastState == TransferState::None)
        hurried.Wait(0);
    clock.Advance(121);
    for (int turns = 0; control.StillExecuting() && turns < 5'000; ++turns)
        hurried.Wait(0);
    EXPECT_EQ(fetch.State().Status, "0:timed out");
    EXPECT_NE(Log().find("\tInet\tInet timed out\r\n"), std::string::npos) << Log();
    EXPECT_FALSE(control.StillExecuting());
}

} // namespace
