#pragma once

// The messages between the program and quillora-plugin-host, over the host's
// standard input and output. Each message is a 32-bit little-endian length
// and that many bytes; the first byte says what it is:
//
//   host -> program, once at start:
//     'H' status:u8  then, for status Loaded: kind:i32 entries:u8 shortcut:u16
//         caption:str hint:str; for any other status: reason:str
//   program -> host:
//     'R' number:i64 text:str   run (kind 8 takes the number, every other
//                               kind the text)
//     'A'                       PluginAbout
//     'C'                       PluginConfigure
//   host -> program, one answer to each request:
//     'r' result:str            (empty for kinds that return nothing)
//     'a', 'c'
//
// str is a 32-bit little-endian length and UTF-8 bytes. Closing the host's
// input ends it. Plain C++ with no Qt: the host links nothing of ours.

#include <cstdint>
#include <string>

namespace plugins::wire {

enum Status : std::uint8_t { Loaded = 0, NotLoaded = 1, NoInfo = 2, Untrusted = 3 };
enum Entry : std::uint8_t { HasRun = 1, HasAbout = 2, HasConfigure = 4, HasShortcut = 8 };

// No message comes near this; a length beyond it means a broken peer.
constexpr std::uint32_t kMaxMessage = 256u << 20;

inline void putU32(std::string &out, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        out.push_back(char((v >> (8 * i)) & 0xFF));
}
inline void putI64(std::string &out, std::int64_t value)
{
    const auto v = std::uint64_t(value);
    for (int i = 0; i < 8; ++i)
        out.push_back(char((v >> (8 * i)) & 0xFF));
}
inline void putStr(std::string &out, const std::string &s)
{
    putU32(out, std::uint32_t(s.size()));
    out += s;
}
// The message with its length in front.
inline std::string frame(const std::string &body)
{
    std::string out;
    putU32(out, std::uint32_t(body.size()));
    return out + body;
}

// Reads the fields of one message body in order; any read past its end
// makes ok false and yields zeros.
class Reader
{
public:
    explicit Reader(const std::string &body) : m_b(body) {}
    bool ok() const { return m_ok; }
    bool atEnd() const { return m_pos == m_b.size(); }
    std::uint64_t number(int bytes)
    {
        if (!take(std::size_t(bytes)))
            return 0;
        std::uint64_t v = 0;
        for (int i = bytes - 1; i >= 0; --i)
            v = (v << 8) | std::uint8_t(m_b[m_pos - std::size_t(bytes) + std::size_t(i)]);
        return v;
    }
    std::uint8_t u8() { return std::uint8_t(number(1)); }
    std::uint16_t u16() { return std::uint16_t(number(2)); }
    std::uint32_t u32() { return std::uint32_t(number(4)); }
    std::int32_t i32() { return std::int32_t(u32()); }
    std::int64_t i64() { return std::int64_t(number(8)); }
    std::string str()
    {
        const std::uint32_t n = u32();
        if (!m_ok || !take(n))
            return {};
        return m_b.substr(m_pos - n, n);
    }

private:
    bool take(std::size_t n)
    {
        if (!m_ok || m_b.size() - m_pos < n) {
            m_ok = false;
            return false;
        }
        m_pos += n;
        return true;
    }
    const std::string &m_b;
    std::size_t m_pos = 0;
    bool m_ok = true;
};

} // namespace plugins::wire
