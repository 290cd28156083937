// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#include "ByteReader.h"

#include "ByteWriter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <limits>

TEST(ByteReaderTest, ReadsLittleEndianValuesWrittenByTheWriter)
{
    ByteWriter out;
    out.writeI32(-2);
    out.writeF32(0.25f);
    out.writeU16(0xBEEF);
    out.writeF64(-1.5);
    out.writeText(6, "abc");
    ASSERT_EQ(out.size(), 4u + 4u + 2u + 8u + 6u);
    EXPECT_EQ(out.data()[0], 0xFE);
    EXPECT_EQ(out.data()[3], 0xFF);
    EXPECT_EQ(out.data()[8], 0xEF); // low byte first

    ByteReader in(out.data());
    std::int32_t i = 0;
    float f = 0.0f;
    std::uint16_t u = 0;
    double d = 0.0;
    std::string text;
    EXPECT_TRUE(in.readI32(i) && in.readF32(f) && in.readU16(u) && in.readF64(d) && in.readText(6, text));
    EXPECT_EQ(i, -2);
    EXPECT_EQ(f, 0.25f);
    EXPECT_EQ(u, 0xBEEF);
    EXPECT_EQ(d, -1.5);
    EXPECT_EQ(text, "abc");
    EXPECT_EQ(in.remaining(), 0u);
}

// A read past the end copies nothing and fails every later read, so a
// parser can read a whole block and look at ok() once.
TEST(ByteReaderTest, AShortBufferFailsAndStaysFailed)
{
    const std::array<std::uint8_t, 6> bytes{1, 0, 0, 0, 2, 0};
    ByteReader in(bytes);
    std::int32_t a = 0;
    std::int32_t b = 77;
    std::uint8_t c = 0;
    EXPECT_TRUE(in.readI32(a));
    EXPECT_FALSE(in.readI32(b));
    EXPECT_EQ(b, 77);
    EXPECT_FALSE(in.readU8(c)); // a byte remains, but the cursor has failed
    EXPECT_FALSE(in.ok());

    ByteReader seeker(bytes);
    EXPECT_TRUE(seeker.seek(6));
    EXPECT_FALSE(seeker.skip(1));
    ByteReader far(bytes);
    EXPECT_FALSE(far.seek(7));
    ByteReader huge(bytes);
    EXPECT_FALSE(huge.skip(std::numeric_limits<std::size_t>::max()));
}

// Guards the float runs the sample arrays are read and written with: the
// same bytes as float by float, and a run longer than what remains copies
// nothing and fails the cursor.
TEST(ByteReaderTest, FloatRunsMatchSingleFloatsAndFailWhole)
{
    const std::array<float, 3> values{1.5f, -0.0f, std::numeric_limits<float>::quiet_NaN()};
    ByteWriter one;
    for (const float v : values)
        one.writeF32(v);
    ByteWriter run;
    run.writeU8(7);
    run.writeF32s(values);
    ASSERT_EQ(run.size(), 13u);
    EXPECT_TRUE(std::equal(one.data().begin(), one.data().end(), run.data().begin() + 1));

    ByteReader in(run.data());
    std::uint8_t head = 0;
    std::array<float, 3> back{};
    EXPECT_TRUE(in.readU8(head) && in.readF32s(back));
    EXPECT_EQ(back[0], 1.5f);
    EXPECT_TRUE(std::signbit(back[1]));
    EXPECT_TRUE(std::isnan(back[2]));
    EXPECT_EQ(in.remaining(), 0u);

    ByteReader shortRun(run.data());
    std::array<float, 4> four{9.0f, 9.0f, 9.0f, 9.0f};
    EXPECT_FALSE(shortRun.readF32s(four));
    EXPECT_EQ(four[0], 9.0f);
    EXPECT_FALSE(shortRun.ok());
}
