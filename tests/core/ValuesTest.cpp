/*
 * Checks dates, random numbers, text, digests, gzip and files against fixed answers, round trips
 * and lists of input that must be refused. The clock's offset, the random seed and the room limits
 * are set through static calls, so a test sets the one it relies on before using it. The clock
 * test alone stands on the engine fixture, since it has to run frames. The file tests work in
 * temporary folders, and one of them forks a writer process to kill it halfway.
 */
#include <sys/wait.h>

#include <thread>

#include "core/io/Digest.h"
#include "core/io/Files.h"
#include "core/io/Gzip.h"
#include "core/math/Random.h"
#include "core/text/Guid.h"
#include "core/text/Text.h"
#include "core/text/Version.h"
#include "core/time/Clock.h"
#include "support/EngineTest.h"

namespace pitfold {
namespace {

TEST(DateTime, KeepsItsKindThroughTextAndThePackedForm) {
    // The text ending in +05:30 is a local time, so it can print back unchanged only while the
    // clock's offset is the same five and a half hours.
    Clock::SetUtcOffset(TimeSpan(5, 30, 0));
    for (const char* text : {"2024-02-29T23:59:59.25Z", "0001-01-01T00:00:00", "2025-03-09T14:05:00+05:30",
                             "9999-12-31T23:59:59.9999999"}) {
        const DateTime time = DateTime::Parse(text);
        EXPECT_EQ(time.ToIso(), text);
        EXPECT_EQ(DateTime::FromBinary(time.ToBinary()).ToIso(), text);
    }
    // The packed form keeps the ticks in the low bits and marks UTC with bit 62; the shift binds
    // tighter than the bitwise or.
    EXPECT_EQ(DateTime::UnixEpoch().ToBinary(), DateTime::UnixEpochTicks | int64_t{1} << 62);
    EXPECT_EQ(DateTime::TryParseUtc("2026-01-01T01:00:30+01:00")->ToUnixSeconds(), 1767225630);
    // In turn: nothing, a 29 February outside a leap year, an hour 24, an offset without digits,
    // another field order and a trailing letter.
    for (const char* text : {"", "2023-02-29", "2024-01-01T24:00", "2024-01-01T10:00+", "13/01/2024", "2024-01-01x"})
        EXPECT_FALSE(DateTime::TryParse(text)) << text;
}

TEST(DateTime, KnowsTheCalendar) {
    const DateTime time = DateTime::Utc(2021, 1, 3, 0, 5, 9);
    EXPECT_EQ(time.DayOfWeek(), DayOfWeek::Sunday);
    // ISO weeks start on Monday and belong to the year that holds their Thursday. This Sunday
    // closes the week of Thursday 31 December 2020, hence week 53 of 2020.
    EXPECT_EQ(std::pair(time.IsoWeekYear(), time.IsoWeek()), std::pair(2020, 53));
    EXPECT_EQ(time.ToString("MM/dd/yyyy hh:mm:ss tt"), "01/03/2021 12:05:09 AM");
    EXPECT_EQ(time.ToString("o"), "2021-01-03T00:05:09.0000000Z");
    EXPECT_EQ(DateTime::TryParseExact("03-01-2021", "dd-MM-yyyy"), time.Date());
    EXPECT_EQ(DateTime(2024, 1, 31).AddMonths(1), DateTime(2024, 2, 29));
    // Sums past either end of the range stop at that end and do not wrap round or throw.
    EXPECT_EQ(time.AddDays(1e30), DateTime::MaxValue());
    EXPECT_EQ(time - TimeSpan::MaxValue(), DateTime::MinValue());
    EXPECT_EQ(TimeSpan::TryParse("-1.02:03:04.5")->ToString(), "-1.02:03:04.5000000");
}

using ClockTest = EngineTest;

TEST_F(ClockTest, RunsOnFromWhereItWasSet) {
    Clock::Set(DateTime::Utc(2030, 6, 1));
    RunSeconds(2);
    // The tolerance is a little more than one frame of a sixtieth of a second.
    EXPECT_NEAR((Clock::UtcNow() - DateTime(2030, 6, 1)).TotalSeconds(), 2, 0.02);
}

TEST(Random, RangesCoverTheirValuesAndSeedsRepeat) {
    Random::InitState(7);
    std::set<int> seen;
    for (int i = 0; i < 200; ++i)
        seen.insert(Random::Range(-2, 2));
    // The upper bound is left out, so 2 is never drawn.
    EXPECT_EQ(seen, (std::set{-2, -1, 0, 1}));

    // Devices must agree on this sequence, so it is pinned.
    SeededRandom seeded(42);
    EXPECT_EQ(seeded.Next(), 1434747710);
    EXPECT_EQ(seeded.Next(), 302596119);
}

TEST(Text, FormatsNumbersByPattern) {
    const std::tuple<double, const char*, const char*> cases[] = {
        {7.5, "0.00", "7.50"},
        {12.345, "0.00", "12.35"},
        {3, "0.##", "3"},
        {9.999, "0.##", "10"},
        {-0.001, "F2", "0.00"},
        {0.005, "F2", "0.01"},
        {1234567.5, "N0", "1,234,568"},
        {0.256, "P", "25.60 %"},
        {5, "00", "05"},
        {0.1, "", "0.1"},
        {0, "0.0", "0.0"},
        {-42, "D5", "-00042"},
    };
    // A result that rounds to zero loses its minus sign, "#" drops trailing zeros where "0" keeps
    // them, and D5 pads to five digits without counting the sign.
    for (const auto& [value, pattern, text] : cases)
        EXPECT_EQ(NumberFormat::Format(value, pattern), text) << pattern;
    // Doubled braces print one brace. A placeholder with no argument, {3}, and one that is never
    // closed stay as they were written.
    EXPECT_EQ(Text::Format("{{{0:00}}}:{1,3}|{2} {3} {x", 4, "a", true), "{04}:  a|True {3} {x");
    // 0.125 is exact in binary and so a true tie: Round takes it to the even digit, 0.12 and not
    // 0.13.
    EXPECT_EQ(NumberFormat::Round(0.125, 2), 0.12);
}

TEST(Text, HandlesUnicodeAndBadInput) {
    EXPECT_EQ(Text::ToUpper("élan жук łódź"), "ÉLAN ЖУК ŁÓDŹ");
    EXPECT_EQ(Text::Trim("\u00A0 a b\n"), "a b");
    // The length counts code points, not bytes: these three take 1, 3 and 4 bytes, and none is cut
    // in half.
    EXPECT_EQ(Text::Truncate("a€😀b", 3), "a€😀");
    // C0 80 is an overlong form that UTF-8 forbids, and each of its two bytes becomes a
    // replacement character of its own.
    EXPECT_EQ(Text::EncodeUtf8(Text::DecodeUtf8("é€😀\xC0\x80")), "é€😀\uFFFD\uFFFD");
    // Decoding leaves a plus as a plus, and broken escapes such as %zz or a cut %4 stay as text.
    EXPECT_EQ(Text::UrlDecode(Text::UrlEncode("a b/é") + "+%zz%4"), "a b/é+%zz%4");
    EXPECT_EQ(Text::ParseInt(" +12 "), 12);
    for (const char* text : {"", "1.5", "2147483648", "+-1"})
        EXPECT_FALSE(Text::ParseInt(text)) << text;
    EXPECT_FALSE(Text::ParseDouble("nan"));
    // Parts compare as numbers, so 9 comes before 10, which an ordering by text would reverse.
    EXPECT_LT(Version::Parse("8.9"), Version::Parse("8.10.0"));
    EXPECT_FALSE(Version::TryParse("8"));
    const Guid guid = Guid::NewGuid();
    EXPECT_EQ(Guid::TryParse(guid.ToString()), guid);
}

TEST(Digest, MatchesKnownValuesAndRefusesMalformedText) {
    EXPECT_EQ(Digest::Md5Hex("abc"), "900150983cd24fb0d6963f7d28e17f72");
    EXPECT_EQ(Digest::ToBase64("pfd:a"), "cGZkOmE=");
    EXPECT_EQ(Digest::FromBase64("cGZk\nOmE="), "pfd:a");
    // In turn: a missing pad, a pad in the middle, a single character that holds too few bits for
    // a byte, and a character outside the alphabet.
    for (const char* text : {"cGZ", "c=Zk", "c===", "cG!k"})
        EXPECT_FALSE(Digest::FromBase64(text)) << text;
}

TEST(Gzip, RefusesCutAndOversizedData) {
    const std::string data(200'000, 'x');
    const std::string packed = Gzip::Compress(data);
    EXPECT_EQ(Gzip::Decompress(packed), data);
    // Gzip ends with eight bytes of checksum and length, so losing three leaves the compressed
    // data whole; it must be refused all the same.
    EXPECT_THROW(Gzip::Decompress(packed.substr(0, packed.size() - 3)), GzipError);
    EXPECT_THROW(Gzip::Decompress(packed, 100'000), GzipError);
}

TEST(Files, PathsFromOutsideStayInTheirFolder) {
    EXPECT_TRUE(Files::IsSafeRelativePath("packs/a..b.json"));
    for (const char* path : {"", "/etc/passwd", "a/../../b", "a//b", "a\\b", "."})
        EXPECT_FALSE(Files::IsSafeRelativePath(path)) << path;
}

TEST(Files, AKilledAtomicWriteLeavesOneWholeVersion) {
    const TempFolder folder;
    const Files::Path file = folder.Path() / "saves/state";
    const std::string versions[] = {std::string(1 << 20, 'a'), std::string(1 << 19, 'b')};
    Files::WriteAtomic(file, versions[0], Files::Access::OwnerOnly);
    for (int round = 1; round <= 8; ++round) {
        const pid_t writer = fork();
        ASSERT_GE(writer, 0);
        // The child never leaves this loop, so it cannot run on into the rest of the tests; it
        // ends only by the signal.
        if (writer == 0)
            for (int i = 0;; i ^= 1)
                Files::WriteAtomic(file, versions[i], Files::Access::OwnerOnly);
        // The wait grows from 2 to 16 ms, so the kill lands at different points of the writing.
        std::this_thread::sleep_for(std::chrono::milliseconds(round * 2));
        kill(writer, SIGKILL);
        // Waits until the writer is really gone, so that nothing changes the file while it is
        // read.
        waitpid(writer, nullptr, 0);
        const std::string found = Files::Read(file);
        EXPECT_TRUE(found == versions[0] || found == versions[1]);
    }
    EXPECT_EQ(int(std::filesystem::status(file).permissions()), 0600);
}

TEST(Files, ALimitedRoomFailsAWriteThatWouldPassItAsAFullDiskWould) {
    const TempFolder folder;
    const Files::Path limited = folder.Path() / "data";
    Files::Write(limited / "old", std::string(1000, 'o'));
    Files::LimitRoom(limited, 1500);
    // What is already in the folder counts: 1500 less the 1000 of "old".
    EXPECT_EQ(Files::RoomLeft(limited / "new"), 500u);
    Files::WriteAtomic(limited / "new", std::string(400, 'n'));
    try {
        // The 400 just written leave room for 100, so these 200 do not fit.
        Files::Write(limited / "sub/more", std::string(200, 'm'));
        ADD_FAILURE() << "written past the room";
    } catch (const FileError& error) {
        EXPECT_EQ(error.Code, ENOSPC);
    }
    // Beside it the disk's own room holds, and room comes back as files go.
    Files::Write(folder.Path() / "outside", std::string(4000, 'x'));
    EXPECT_GT(Files::RoomLeft(folder.Path()), 4000u);
    Files::Delete(limited / "old");
    // With "old" gone the folder holds 400 bytes, and the 200 refused before now fit under 1500.
    Files::Append(limited / "sub/more", std::string(200, 'm'));
    Files::LimitRoom(limited, std::numeric_limits<std::uintmax_t>::max());
}

} // namespace
} // namespace pitfold
