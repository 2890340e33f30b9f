#include "inet/WebAddress.h"
#include "platform/linux/web/CurlAddress.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>

using namespace korvalin;

namespace {

/// Who libcurl by itself would connect to for an address, as a number; empty for nobody.
class Contact {
  public:
    static std::string Of(const std::string& address) {
        const CurlLibrary& curl = *CurlLibrary::Get();
        Contact contact;
        char one[] = "evil.test:80:192.0.2.1", another[] = "127.0.0.1.evil.test:80:192.0.2.1";
        curl_slist second{another, nullptr}, names{one, &second};
        CURL* easy = curl.EasyInit();
        curl.EasySetOption(easy, CURLOPT_URL, address.c_str());
        curl.EasySetOption(easy, CURLOPT_RESOLVE, &names);
        curl.EasySetOption(easy, CURLOPT_NOPROXY, "*");
        curl.EasySetOption(easy, CURLOPT_OPENSOCKETFUNCTION, &Note);
        curl.EasySetOption(easy, CURLOPT_OPENSOCKETDATA, &contact);
        CURLM* multi = curl.MultiInit();
        curl.MultiAdd(multi, easy);
        for (int running = 1; running > 0; curl.MultiPoll(multi, nullptr, 0, 10, nullptr))
            curl.MultiPerform(multi, &running);
        curl.MultiRemove(multi, easy);
        curl.EasyCleanUp(easy);
        curl.MultiCleanUp(multi);
        return contact.number_;
    }

  private:
    static curl_socket_t Note(void* contact, curlsocktype, curl_sockaddr* address) {
        char number[INET6_ADDRSTRLEN] = "";
        const auto* four = reinterpret_cast<const sockaddr_in*>(&address->addr);
        const auto* six = reinterpret_cast<const sockaddr_in6*>(&address->addr);
        if (address->family == AF_INET) inet_ntop(AF_INET, &four->sin_addr, number, sizeof number);
        if (address->family == AF_INET6) inet_ntop(AF_INET6, &six->sin6_addr, number, sizeof number);
        static_cast<Contact*>(contact)->number_ = number;
        return CURL_SOCKET_BAD;
    }

    std::string number_;
};

CurlAddressReader reader;

TEST(WebAddress, HoldsAnAccountThatIsNeverShown) {
    struct {
        const char *Plain, *User, *Password, *WithAccount;
    } const rows[] = {{"https://a.b/update/x", "u", "p", "https://u:p@a.b/update/x"},
                      {"https://a.b/?mail=x@y", "j doe", "p@s/s:ö?#%",
                       "https://j%20doe:p%40s%2Fs%3A%C3%B6%3F%23%25@a.b/?mail=x@y"},
                      {"https://a.b/", "", "p", "https://a.b/"}};
    for (const auto& row : rows) {
        const std::string with = WithAccount(reader, row.Plain, row.User, row.Password);
        EXPECT_EQ(with, row.WithAccount);
        EXPECT_EQ(WithoutAccount(reader, with), row.Plain);
    }
    for (const char* none : {"a.b/", ""})
        EXPECT_EQ(WithAccount(reader, none, "u", "p"), none);
}

TEST(WebAddress, IsReadAsItIsConnectedTo) {
    struct {
        const char *Address, *Contact; ///< the latter by libcurl's own reading
        bool IsLoopback;
        const char* Shown;
    } const rows[] = {
        {"http://127.0.0.1:8080/update/", "127.0.0.1", true, "http://127.0.0.1:8080/update/"},
        {"HTTPS://127.0.0.1", "127.0.0.1", true, "https://127.0.0.1/"},
        {"http://[0:0:0:0:0:0:0:1]:1/", "::1", true, "http://[::1]:1/"},
        {"http://[::1%25lo]/", "::1", true, "http://[::1%25lo]/"},
        {"http://2130706433/", "127.0.0.1", true, "http://127.0.0.1/"},
        {"http://0x7f.1/", "127.0.0.1", true, "http://127.0.0.1/"},
        {"http://0177.0.0.01/", "127.0.0.1", true, "http://127.0.0.1/"},
        {"http://%31%32%37.0.0.1/", "127.0.0.1", true, "http://127.0.0.1/"},
        {"http://%32130706433/", "127.0.0.1", true, "http://127.0.0.1/"},
        {"http:/127.0.0.1/", "127.0.0.1", true, "http://127.0.0.1/"},
        {"http:///127.0.0.1/", "127.0.0.1", true, "http://127.0.0.1/"},
        {"http:////127.0.0.1/", "", false, ""},
        {"http:/\\127.0.0.1/", "", false, ""},
        {"http:\\\\127.0.0.1\\", "", false, ""},
        {"http://127.0.0.1#@evil.test/", "127.0.0.1", true, "http://127.0.0.1/#@evil.test/"},
        {"http://127.0.0.1?@evil.test/", "127.0.0.1", true, "http://127.0.0.1/?@evil.test/"},
        {"http://127.0.0.1\\@evil.test/", "192.0.2.1", false, "http://evil.test/"},
        {"http://evil.test\\@127.0.0.1/", "127.0.0.1", false, "http://127.0.0.1/"},
        {"http://127.0.0.1:80@evil.test/", "192.0.2.1", false, "http://evil.test/"},
        {"http://u:p@evil.test/x@y", "192.0.2.1", false, "http://evil.test/x@y"},
        {"http://u:p@ss@evil.test/", "", false, ""},
        {"http://127.0.0.1.evil.test/", "192.0.2.1", false, "http://127.0.0.1.evil.test/"},
        {"http://127.0.0.1:80.evil.test/", "", false, ""},
        {"http://127.0.0.1%2f.evil.test/", "", false, ""},
        {"http://127.0.0.1%00.evil.test/", "", false, ""},
        {"http://127.0.0.1\n.evil.test/", "", false, ""},
        {"http://u:p\t@127.0.0.1/", "", false, ""},
        {"http://u:p%0a@127.0.0.1/", "127.0.0.1", false, ""},
        {"http://:p@127.0.0.1/", "127.0.0.1", false, "http://127.0.0.1/"},
        {"http://127.0.0.10/", "127.0.0.10", false, "http://127.0.0.10/"},
        {"http://0.0.0.0/", "0.0.0.0", false, "http://0.0.0.0/"},
        {"http://[::ffff:127.0.0.1]/", "::ffff:127.0.0.1", false, "http://[::ffff:127.0.0.1]/"},
        {"http://u:p＠127.0.0.1/", "", false, ""},
        {"http://127。0.0.1@evil.test/", "192.0.2.1", false, "http://evil.test/"},
        {"ftp://127.0.0.1/", "127.0.0.1", false, "ftp://127.0.0.1/"},
        {"http://u:p@", "", false, ""},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.Address);
        EXPECT_EQ(Contact::Of(row.Address), row.Contact);
        EXPECT_EQ(IsLoopbackAddress(reader, row.Address), row.IsLoopback);
        EXPECT_EQ(WithoutAccount(reader, row.Address), row.Shown);
    }
}

TEST(WebAddress, LeadsToThisMachineByOneNameOnly) {
    EXPECT_TRUE(IsLoopbackAddress(reader, "https://LocalHost/"));
    for (const char* other :
         {"http://localhost./", "http://127.0.0.1./", "http://localhost.evil.test/", "http://ⓛocalhost/",
          "http://１２７.0.0.1/", "http://127.0.0.1。evil.test/", "http://localhost@evil.test/", "localhost",
          "//localhost/", "file:///localhost/"})
        EXPECT_FALSE(IsLoopbackAddress(reader, other)) << other;
}

TEST(WebAddress, NamesOfFilesStayInTheirFolder) {
    for (const char* good : {"setup241.exe", "Korvalin_2.4.1-x64.exe", "a"})
        EXPECT_TRUE(IsPlainFileName(good)) << good;
    for (const char* bad : {"", ".", "..", ".exe", "-x.exe", "../x.exe", "a/b.exe", "a\\b.exe", "a b.exe",
                            "a%2Fb.exe", "x.exe?y", "x:y.exe", "x\n.exe", "ö.exe"})
        EXPECT_FALSE(IsPlainFileName(bad)) << bad;
    EXPECT_FALSE(IsPlainFileName(std::string(101, 'x')));
    EXPECT_EQ(FileAddress("/home/j doe/Temp.htm"), "file:///home/j%20doe/Temp.htm");
}

} // namespace
