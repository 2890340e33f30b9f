#include "inet/WebAddress.h"

#include <gtest/gtest.h>

using namespace korvalin;

namespace {

TEST(WebAddress, HoldsAnAccountThatIsNeverShown) {
    struct {
        const char *Plain, *User, *Password, *WithAccount;
    } const rows[] = {
        {"https://a.b/update/x", "u", "p", "https://u:p@a.b/update/x"},
        {"https://a.b", "j doe", "p@s/s:ö?#%", "https://j%20doe:p%40s%2Fs%3A%C3%B6%3F%23%25@a.b"},
        {"https://a.b/", "", "p", "https://a.b/"},
        {"a.b/", "u", "p", "a.b/"},
        {"", "u", "p", ""}};
    for (const auto& row : rows) {
        const std::string with = WithAccount(row.Plain, row.User, row.Password);
        EXPECT_EQ(with, row.WithAccount);
        EXPECT_EQ(WithoutAccount(with), row.Plain);
    }
    EXPECT_EQ(WithoutAccount("https://u:p@ss@a.b/x@y"), "https://a.b/x@y");
    EXPECT_EQ(WithoutAccount("https://a.b?mail=x@y"), "https://a.b?mail=x@y");
}

TEST(WebAddress, OfThisMachineIsNobodyElses) {
    for (const char* own :
         {"http://127.0.0.1:8080/update/", "HTTPS://localhost/", "http://[::1]:1", "http://127.0.0.1"})
        EXPECT_TRUE(IsLoopbackAddress(own)) << own;
    for (const char* other :
         {"http://127.0.0.1.example.org/", "http://localhost.example.org/", "http://localhost@example.org/",
          "http://127.0.0.1:80@example.org/", "http://127.0.0.1:80.example.org/", "http://127.0.0.10/",
          "ftp://127.0.0.1/", "127.0.0.1", "//127.0.0.1/", "", "http://u@127.0.0.1/"})
        EXPECT_FALSE(IsLoopbackAddress(other)) << other;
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
