// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#include "ByteReader.h"

#include "ByteWriter.h"

#include <gtest/gtest.h>

#include <array>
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
