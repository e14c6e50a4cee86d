// Numbers print the same in the browser as on the desktop: the shortest
// digits that read back to the same value, fixed or scientific by length.
#include <gtest/gtest.h>

#include <charconv>
#include <string>

namespace {

template <class T>
std::string print(T v) {
    char buf[64];
    auto r = std::to_chars(buf, buf + sizeof buf, v);
    EXPECT_EQ(r.ec, std::errc{});
    // to_chars writes no terminating zero, so the string's end must come from r.ptr.
    return std::string(buf, r.ptr);
}

TEST(Charconv, DoublesPrintTheShortestDigits) {
    // The shorter form wins: 1000000 takes seven characters and 1e+06 five, while 100 beats 1e+02.
    // The last value stays fixed at 20 characters, and its digits are the exact value of the
    // stored double.
    const std::pair<double, const char*> cases[] = {
        {0.0, "0"},           {-0.0, "-0"},
        {1.0, "1"},           {0.1, "0.1"},
        {1.5, "1.5"},         {-2.25, "-2.25"},
        {100.0, "100"},       {123456.0, "123456"},
        {1e20, "1e+20"},      {1e21, "1e+21"},
        {123e18, "1.23e+20"}, {1000000.0, "1e+06"},
        {1e-5, "1e-05"},      {0.0001, "1e-04"},
        {0.3, "0.3"},         {1.0 / 3, "0.3333333333333333"},
        {5e-324, "5e-324"},   {1.7976931348623157e308, "1.7976931348623157e+308"},
        {2500.0, "2500"},     {12345678901234567890.0, "12345678901234567168"},
    };
    for (const auto& [v, want] : cases) EXPECT_EQ(print(v), want) << v;
}

TEST(Charconv, FloatsReadBackAsFloats) {
    // The float overload needs fewer digits: a third stops at 0.33333334, where widening to double
    // first would print many more.
    const std::pair<float, const char*> cases[] = {
        {0.1f, "0.1"},    {1.0f / 3, "0.33333334"}, {16777216.0f, "16777216"},
        {1e10f, "1e+10"}, {3.4e38f, "3.4e+38"},
    };
    for (const auto& [v, want] : cases) EXPECT_EQ(print(v), want) << v;
}

TEST(Charconv, TooSmallABufferIsAnError) {
    // 1.25 needs four characters, one more than fits.
    char buf[3];
    auto r = std::to_chars(buf, buf + sizeof buf, 1.25);
    EXPECT_EQ(r.ec, std::errc::value_too_large);
}

}  // namespace
