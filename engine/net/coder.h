// The data coder of the online traffic: turns bytes into a transport form
// and back through a chain of stages named in a specification string, for
// example "xor(77) base64". Two stage kinds exist:
//
//   base64     standard alphabet with "=" padding; encoding breaks the
//              text with "\r\n" after every 64 characters
//   xor(n)     every byte XOR the one-byte key n, 1..255 in decimal
//
// Encode runs the stages in order, Decode their inverses in reverse order.
// The scramble only keeps the payload from being read at a glance; it
// protects nothing.
//
// A coder is a short-lived value: built for one exchange from the
// specification and dropped. An empty or invalid specification is reported
// once, at construction; such a coder has no stages and fails every call.
#pragma once

#include <string>
#include <vector>

namespace vok {

class cCoder {
public:
    explicit cCoder(const std::string& chain);
    virtual ~cCoder() = default;

    // Both replace *text by the result and return true; on failure (no
    // text, no stages, a stage that fails) the text stays as it was.
    bool Encode(std::string* text) const;
    bool Decode(std::string* text) const;

    // The stage names in specification order; empty when the
    // specification was empty or not valid.
    const std::vector<std::string>& GetStages() const { return m_Stages; }

    // Whether one stage name is valid.
    static bool IsValidStage(const std::string& name);

    // The stages on their own, as the coder applies them.
    static std::string EncodeBase64(const std::string& bytes);
    // False for a text whose alphabet characters cannot come from an
    // encoder (one left over after the last group of four).
    static bool DecodeBase64(const std::string& text, std::string* bytes);

private:
    std::vector<std::string> m_Stages;
};

}  // namespace vok
