/*
 * Checks cCoder, which turns a space-separated chain of stages, base64 and xor with a key, into a
 * coder that rewrites a string in place. Decode undoes Encode, and both report failure without
 * touching the text when the chain is empty or the input cannot be decoded. Stage names are
 * checked one by one; a single bad name leaves the coder with no stages, and the constructor logs
 * why.
 */
#include "engine/net/coder.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

#include "support/logcapture.h"

namespace {

using testsupport::cLogCapture;
using vok::cCoder;

// Takes the low byte of each generator output; with a fixed seed every run sees the same bytes.
std::string RandomBytes(std::mt19937& random, size_t size) {
    std::string bytes(size, '\0');
    for (char& c : bytes) c = static_cast<char>(random() & 0xFF);
    return bytes;
}

// Concatenates count copies of piece; a count of zero or less gives an empty string.
std::string Repeat(const std::string& piece, int count) {
    std::string text;
    while (count-- > 0) text += piece;
    return text;
}

TEST(Coder, KnownBase64Texts) {
    const cCoder coder("base64");
    struct {
        std::string bytes, text;
    } const cases[] = {
        {"abc", "YWJj"},
        {"ab", "YWI="},
        {"a", "YQ=="},
        {"", ""},
        {"\xfb\xff", "+/8="},
        // 48 bytes fill one line of 64 characters, which then ends.
        {std::string(48, 'x'), Repeat("eHh4", 16) + "\r\n"},
    };
    // Each case must round-trip, so decoding the expected text gives the bytes back, the empty
    // case included.
    for (const auto& c : cases) {
        std::string text = c.bytes;
        ASSERT_TRUE(coder.Encode(&text));
        EXPECT_EQ(text, c.text) << c.bytes;
        ASSERT_TRUE(coder.Decode(&text));
        EXPECT_EQ(text, c.bytes);
    }
    // Line breaks and anything else outside the alphabet are skipped.
    std::string broken = "YW\r\nJ j\t==";
    ASSERT_TRUE(coder.Decode(&broken));
    EXPECT_EQ(broken, "abc");
    // 49 bytes: a break after the first 64 characters, none at the end.
    std::string longer(49, 'x');
    ASSERT_TRUE(coder.Encode(&longer));
    // Sixty-four characters, the break, then the one leftover byte padded to four characters: 70
    // in all.
    EXPECT_EQ(longer.size(), 64u + 2 + 4);
    EXPECT_EQ(longer.substr(64, 2), "\r\n");
}

TEST(Coder, EveryStageChainRoundTripsRandomBytes) {
    const char* const chains[] = {
        "base64",
        "xor(1)",
        "xor(255)",
        "xor(93) base64",
        "base64 xor(93)",
        "  xor(7)   base64  ",
        "base64 base64",
        "xor(3) xor(200) base64",
        "xor(17) base64 xor(9) base64",
    };
    // A fixed seed lets a failing chain and size be rerun with the same data.
    std::mt19937 random(1234);
    for (const char* chain : chains) {
        const cCoder coder(chain);
        ASSERT_FALSE(coder.GetStages().empty()) << chain;
        // Zero checks empty input, 1 to 3 the padding cases, 47 to 49 the 48-byte line boundary,
        // and 1000 several lines.
        for (size_t size : {0u, 1u, 2u, 3u, 47u, 48u, 49u, 1000u}) {
            const std::string bytes = RandomBytes(random, size);
            std::string text = bytes;
            ASSERT_TRUE(coder.Encode(&text)) << chain;
            // Every xor key used here is nonzero, so a chain with an xor stage must change any
            // non-empty input.
            if (size > 0 && std::string(chain).find("xor") != std::string::npos) {
                EXPECT_NE(text, bytes) << chain;
            }
            ASSERT_TRUE(coder.Decode(&text)) << chain;
            EXPECT_EQ(text, bytes) << chain << " size " << size;
        }
    }
    // The XOR stage alone flips every byte with its key.
    std::string text = "A";
    ASSERT_TRUE(cCoder("xor(1)").Encode(&text));
    // 'A' is 0x41, and 0x41 xor 1 is 0x40, which is '@'.
    EXPECT_EQ(text, "@");
}

TEST(Coder, StageNamesAreChecked) {
    struct {
        const char* name;
        bool valid;
    } const cases[] = {
        {"base64", true},
        {"xor(1)", true},
        {"xor(255)", true},
        {"xor(93)", true},
        {"xor(0)", false},
        {"xor(256)", false},
        {"xor(-5)", false},
        {"xor()", false},
        {"xor(", false},
        {"xor(5", false},
        {"xor(5)x", false},
        {"(5)", false},
        {"XOR(5)", false},
        {"rot(5)", false},
        {"base32", false},
        {"Base64", false},
        {"xor(99999999999999999999)", false},
    };
    // Keys must be decimal 1 to 255 inside a lowercase xor(...) with nothing after the bracket; an
    // overlong number is refused too.
    for (const auto& c : cases) EXPECT_EQ(cCoder::IsValidStage(c.name), c.valid) << c.name;

    // One bad stage drops them all; the coder then fails and leaves the text.
    cLogCapture log;
    // The first two stages are valid; the xor(0) at the end alone empties the whole chain.
    const cCoder bad("xor(5) base64 xor(0)");
    EXPECT_TRUE(bad.GetStages().empty());
    std::string text = "abc";
    EXPECT_FALSE(bad.Encode(&text));
    EXPECT_FALSE(bad.Decode(&text));
    EXPECT_EQ(text, "abc");
    // A name made only of spaces gives no stages and fails like an invalid chain.
    const cCoder empty("   ");
    EXPECT_FALSE(empty.Encode(&text));
    // A null target fails even on a valid coder.
    EXPECT_FALSE(cCoder("base64").Encode(nullptr));
    const std::string logged = log.Text();
    // The bad chain and the blank one log different messages, each naming the class.
    EXPECT_NE(logged.find("constructor: algorithms are not valid"), std::string::npos);
    EXPECT_NE(logged.find("constructor: algorithms not assigned"), std::string::npos);
    EXPECT_NE(logged.find("cCoder"), std::string::npos);
}

TEST(Coder, DecodeRefusesALengthNoEncoderWrites) {
    const cCoder coder("xor(93) base64");
    // Five alphabet characters: the fifth holds 6 bits, less than a byte.
    for (const char* damaged : {"YWJjZ", "Y", "YWJjZ===", "YW\r\nJjZ"}) {
        std::string text = damaged;
        EXPECT_FALSE(coder.Decode(&text)) << damaged;
        // A failed decode leaves the input as it was.
        EXPECT_EQ(text, damaged);
    }
}

}  // namespace
