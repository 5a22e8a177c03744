/*
 * Splits a space-separated chain into stage names once, at construction, and keeps them only if
 * every one passes IsValidStage. Encode and Decode then run the stages over a copy of the text,
 * Encode front to back and Decode back to front. Base64 is coded by hand on the standard alphabet,
 * and an xor stage reads its key again from the stage name each time it runs. ApplyStage depends
 * on the constructor's check, because it treats any name other than base64 as an xor stage.
 */
#include "engine/net/coder.h"

#include <cctype>

#include "engine/base/log.h"

namespace vok {

namespace {

const char kSender[] = "cCoder";
const char kBase64[] = "base64";
const char kXor[] = "xor";
// Maps indices 0..63 to characters; AlphabetIndex is its inverse and must agree with it character
// for character.
const char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
// Each encoded line breaks after this many characters, so an output whose length is an exact
// multiple of 64 ends with "\r\n".
constexpr size_t kLineLength = 64;

// The value of the decimal digits at the front of `text` (after blanks and
// a plus sign, as the C library reads them), held at 256 once it is beyond
// a byte so that long digit runs cannot overflow.
int LeadingByteValue(const std::string& text) {
    size_t i = 0;
    while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
    if (i < text.size() && text[i] == '+') ++i;
    int value = 0;
    for (; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])); ++i) {
        value = value * 10 + (text[i] - '0');
        // Example: "  +300" passes 255 at its third digit and returns 256, while "77)" stops at
        // the bracket and returns 77.
        if (value > 255) return 256;
    }
    return value;
}

// The key of a valid "xor(n)" stage name.
unsigned char XorKey(const std::string& name) {
    // Reads the digits after the first bracket; IsValidStage has already held them to 1..255, so
    // the cast loses nothing.
    return static_cast<unsigned char>(LeadingByteValue(name.substr(name.find('(') + 1)));
}

int AlphabetIndex(unsigned char c) {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+') return 62;
    if (c == '/') return 63;
    return -1;
}

bool ApplyStage(const std::string& stage, bool encode, std::string* text) {
    if (stage == kBase64) {
        if (encode) {
            *text = cCoder::EncodeBase64(*text);
            return true;
        }
        std::string bytes;
        if (!cCoder::DecodeBase64(*text, &bytes)) return false;
        text->swap(bytes);
        return true;
    }
    // Any stage that is not base64 is an xor stage here, and XOR is its own inverse, so the
    // direction flag is not used.
    const unsigned char key = XorKey(stage);
    for (char& c : *text) c = static_cast<char>(static_cast<unsigned char>(c) ^ key);
    return true;
}

}  // namespace

cCoder::cCoder(const std::string& chain) {
    size_t pos = 0;
    while (pos < chain.size()) {
        const size_t end = chain.find(' ', pos);
        const size_t stop = end == std::string::npos ? chain.size() : end;
        // Two spaces in a row, or a space at either end, give an empty token, which is skipped.
        if (stop > pos) m_Stages.push_back(chain.substr(pos, stop - pos));
        pos = stop + 1;
    }
    if (m_Stages.empty()) {
        LogWarning(kSender, "constructor: algorithms not assigned\n");
        return;
    }
    for (const std::string& stage : m_Stages) {
        if (IsValidStage(stage)) continue;
        LogWarning(kSender, "constructor: algorithms are not valid\n");
        // One bad name drops the whole chain, so a coder has either all its stages or none.
        m_Stages.clear();
        return;
    }
}

bool cCoder::IsValidStage(const std::string& name) {
    if (name == kBase64) return true;
    const size_t open = name.find('(');
    if (open == std::string::npos || open == 0) return false;
    const size_t close = name.find(')', open);
    if (close == std::string::npos || close + 1 != name.size()) return false;
    if (name.compare(0, open, kXor) != 0) return false;
    // The argument runs from after "(" to the end, the ")" included.
    const std::string argument = name.substr(open + 1);
    // Example: "xor(77)" gives the argument "77)", which reads as 77 and is accepted; "xor()"
    // reads 0 and "xor(300)" reads 256, and both are refused.
    if (argument.empty() || argument[0] == '-') return false;
    const int value = LeadingByteValue(argument);
    return value >= 1 && value <= 255;
}

bool cCoder::Encode(std::string* text) const {
    if (!text || m_Stages.empty()) return false;
    // Works on a copy and swaps it in only after every stage has succeeded.
    std::string result = *text;
    for (const std::string& stage : m_Stages)
        if (!ApplyStage(stage, true, &result)) return false;
    text->swap(result);
    return true;
}

bool cCoder::Decode(std::string* text) const {
    if (!text || m_Stages.empty()) return false;
    std::string result = *text;
    // Reverse order: for "xor(77) base64" the base64 text is decoded first and then XORed back
    // with 77.
    for (auto it = m_Stages.rbegin(); it != m_Stages.rend(); ++it)
        if (!ApplyStage(*it, false, &result)) return false;
    text->swap(result);
    return true;
}

std::string cCoder::EncodeBase64(const std::string& bytes) {
    std::string out;
    out.reserve(bytes.size() / 3 * 4 + bytes.size() / 48 * 2 + 4);
    size_t column = 0;
    auto put = [&](char c) {
        out += c;
        if (++column == kLineLength) {
            out += "\r\n";
            column = 0;
        }
    };
    for (size_t i = 0; i < bytes.size(); i += 3) {
        const size_t n = bytes.size() - i < 3 ? bytes.size() - i : 3;
        unsigned value = static_cast<unsigned char>(bytes[i]) << 16;
        if (n > 1) value |= static_cast<unsigned char>(bytes[i + 1]) << 8;
        if (n > 2) value |= static_cast<unsigned char>(bytes[i + 2]);
        put(kAlphabet[(value >> 18) & 63]);
        put(kAlphabet[(value >> 12) & 63]);
        put(n > 1 ? kAlphabet[(value >> 6) & 63] : '=');
        // Example: "Ma" packs to 0x4D6100, which splits into indices 19, 22 and 4 and gives
        // "TWE=".
        put(n > 2 ? kAlphabet[value & 63] : '=');
    }
    return out;
}

bool cCoder::DecodeBase64(const std::string& text, std::string* bytes) {
    size_t count = 0;
    // Only alphabet characters count; padding, line breaks and any other character are skipped
    // here and in the decode loop below.
    for (char c : text)
        if (AlphabetIndex(static_cast<unsigned char>(c)) >= 0) ++count;
    // One character left over after the last group holds 6 bits, less
    // than a byte: no encoder writes that, so the text is damaged.
    if (count % 4 == 1) return false;
    // Example: 6 characters, one full group plus two left over, give 3 + 1 = 4 bytes.
    const size_t expected = count / 4 * 3 + (count % 4 == 3 ? 2 : count % 4 == 2 ? 1 : 0);
    std::string out;
    out.reserve(expected);
    unsigned bits = 0;
    int held = 0;
    for (char c : text) {
        const int index = AlphabetIndex(static_cast<unsigned char>(c));
        if (index < 0) continue;
        bits = (bits << 6) | static_cast<unsigned>(index);
        held += 6;
        // Each index adds 6 bits; once 8 or more are held, the top 8 of them form the next byte.
        // Older bits are never read again, so the unsigned shift may drop them.
        if (held >= 8) {
            held -= 8;
            out += static_cast<char>((bits >> held) & 0xFF);
        }
    }
    if (out.size() != expected) return false;
    bytes->swap(out);
    return true;
}

}  // namespace vok
