// Endpoints, OSC building and decoding, and the JSON-lines event log.
#include "Wire.h"

#include <osc/OscOutboundPacketStream.h>
#include <osc/OscReceivedElements.h>

#include <arpa/inet.h>
#include <cctype>
#include <chrono>
#include <cmath>
#include <cstring>
#include <exception>

namespace emu
{
// Converts IPv4 endpoints and OSC messages between their wire form and the emulator's own types,
// and writes the log lines that describe them. buildMessage and decodeMessage are counterparts:
// values go through oscpack into a byte buffer, and received bytes come back as a Decoded that
// owns copies of its texts. EventLog::datagram runs decodeMessage itself and writes the decoded
// texts through jsonString, which judges UTF-8 by the same utf8SequenceAt as isUtf8. Nothing is
// logged until open has succeeded, since both logging methods return at once while there is no
// file.
std::string Endpoint::ipText() const
{
    char buf[INET_ADDRSTRLEN] = {};
    in_addr a{};
    a.s_addr = htonl(ip);
    inet_ntop(AF_INET, &a, buf, sizeof buf);
    return buf;
}

std::string Endpoint::text() const
{
    return ipText() + ":" + std::to_string(port);
}

bool parseIp(const std::string& text, uint32_t& ip)
{
    // inet_pton returns 1 only for a complete dotted address, so any other result is a refusal and
    // leaves ip as it was.
    in_addr a{};
    if (inet_pton(AF_INET, text.c_str(), &a) != 1)
        return false;
    ip = ntohl(a.s_addr);
    return true;
}

bool isLoopback(uint32_t ip)
{
    return (ip >> 24) == 127;
}

// oscpack writes into a buffer of `limit` bytes that is then cut to the length used. "/a" with one
// int takes 12 bytes: 4 for the padded address, 4 for ",i" and 4 for the number. A value with a
// tag other than the four below adds nothing to the message.
std::vector<char> buildMessage(const std::string& address, const std::vector<Value>& args, size_t limit)
{
    std::vector<char> buffer(limit);
    try
    {
        osc::OutboundPacketStream p(buffer.data(), buffer.size());
        p << osc::BeginMessage(address.c_str());
        for (const auto& v : args)
        {
            if (v.tag == 'i')
                p << static_cast<osc::int32>(v.i);
            else if (v.tag == 'f')
                p << v.f;
            else if (v.tag == 's')
                p << v.s.c_str();
            else if (v.tag == 'b')
                p << osc::Blob(v.s.data(), static_cast<osc::osc_bundle_element_size_t>(v.s.size()));
        }
        p << osc::EndMessage;
        buffer.resize(p.Size());
    }
    catch (const std::exception&)
    {
        // oscpack throws when the buffer is full; the half-written message is dropped, so the
        // caller gets a whole message or an empty vector.
        buffer.clear();
    }
    return buffer;
}

// Fills the result as it goes, so after an exception ok stays false while address, tags and args
// may hold what was read before it. Callers have to look at ok before they use the rest.
Decoded decodeMessage(const char* data, size_t size)
{
    Decoded d;
    try
    {
        osc::ReceivedPacket packet(data, static_cast<osc::osc_bundle_element_size_t>(size));
        if (packet.IsBundle())
        {
            d.error = "bundle";
            return d;
        }
        osc::ReceivedMessage m(packet);
        d.address = m.AddressPattern();
        for (auto it = m.ArgumentsBegin(); it != m.ArgumentsEnd(); ++it)
        {
            // The tag is tested here, so the Unchecked accessors below only leave out a second
            // test of the type.
            const char tag = it->TypeTag();
            d.tags += tag;
            if (tag == 'i')
                d.args.push_back(Value::ofInt(it->AsInt32Unchecked()));
            else if (tag == 'f')
                d.args.push_back(Value::ofFloat(it->AsFloatUnchecked()));
            else if (tag == 's')
                d.args.push_back(Value::ofString(it->AsStringUnchecked()));
            else if (tag == 'b')
            {
                const void* blob = nullptr;
                osc::osc_bundle_element_size_t n = 0;
                it->AsBlobUnchecked(blob, n);
                Value v;
                v.tag = 'b';
                // The blob pointer refers into the datagram, so the bytes are copied and outlive
                // the receive buffer.
                v.s.assign(static_cast<const char*>(blob), static_cast<size_t>(n));
                d.args.push_back(v);
            }
            else
            {
                // A type without a branch of its own still adds a value that carries just its tag,
                // which keeps args and tags the same length.
                Value v;
                v.tag = tag;
                d.args.push_back(v);
            }
        }
        d.ok = true;
    }
    catch (const std::exception& e)
    {
        d.error = e.what();
    }
    return d;
}

// The length of the UTF-8 sequence that starts at `at` (1 to 4), or 0 when the bytes there are not one: a stray
// continuation byte, a cut or overlong sequence, a surrogate or a code point above U+10FFFF.
static size_t utf8SequenceAt(const std::string& s, size_t at)
{
    const auto byte = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
    const unsigned char c = byte(at);
    if (c < 0x80)
        return 1;
    size_t n = 0;
    unsigned char lo = 0x80, hi = 0xbf; // the range of the second byte
    // 0xc0 and 0xc1 are left out because they could only start overlong forms. The narrowed second
    // byte does the same for longer sequences: after 0xe0 it starts at 0xa0, and after 0xed it
    // ends at 0x9f, so ED A0 80, the surrogate U+D800, gives 0.
    if (c >= 0xc2 && c <= 0xdf)
        n = 2;
    else if (c >= 0xe0 && c <= 0xef)
    {
        n = 3;
        lo = c == 0xe0 ? 0xa0 : 0x80;
        hi = c == 0xed ? 0x9f : 0xbf;
    }
    else if (c >= 0xf0 && c <= 0xf4)
    {
        n = 4;
        lo = c == 0xf0 ? 0x90 : 0x80;
        hi = c == 0xf4 ? 0x8f : 0xbf;
    }
    else
        return 0;
    // The length test comes first so that no byte past the end of the text is read.
    if (at + n > s.size() || byte(at + 1) < lo || byte(at + 1) > hi)
        return 0;
    for (size_t k = 2; k < n; ++k)
        if (byte(at + k) < 0x80 || byte(at + k) > 0xbf)
            return 0;
    return n;
}

bool isUtf8(const std::string& s)
{
    for (size_t at = 0; at < s.size();)
    {
        const size_t n = utf8SequenceAt(s, at);
        if (n == 0)
            return false;
        at += n;
    }
    return true;
}

std::string hexBytes(const char* data, size_t size)
{
    static const char digits[] = "0123456789abcdef";
    std::string out;
    out.reserve(2 * size);
    for (size_t k = 0; k < size; ++k)
    {
        // Without the cast a byte from 0x80 up could be negative, and the shift would give an
        // index outside digits. 0xc3 becomes "c3".
        const auto c = static_cast<unsigned char>(data[k]);
        out += digits[c >> 4];
        out += digits[c & 15];
    }
    return out;
}

std::string jsonString(const std::string& s)
{
    std::string out = "\"";
    for (size_t at = 0; at < s.size();)
    {
        const auto c = static_cast<unsigned char>(s[at]);
        const size_t n = utf8SequenceAt(s, at);
        // Moving on by one byte lets the text resume at the next good character: E2 82 41 gives
        // two U+FFFD and then "A".
        if (n == 0)
        {
            out += "\xef\xbf\xbd"; // U+FFFD for the byte that starts no sequence; the next byte is looked at again
            ++at;
            continue;
        }
        if (c == '"' || c == '\\')
        {
            out += '\\';
            out += static_cast<char>(c);
        }
        else if (c < 0x20)
        {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\u%04x", c);
            out += buf;
        }
        else
            out.append(s, at, n);
        at += n;
    }
    return out + "\"";
}

EventLog::~EventLog()
{
    // Standard error is used without being owned, so it stays open when the log goes away.
    if (file != nullptr && ownsFile)
        std::fclose(file);
}

double EventLog::now() const
{
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count() - start;
}

bool EventLog::open(const std::string& path)
{
    // now() subtracts start, so start has to be zero while the new origin is read; otherwise a
    // second open would store a difference instead of a clock reading.
    start = 0.0;
    start = now();
    if (path == "-")
    {
        file = stderr;
        return true;
    }
    file = std::fopen(path.c_str(), "w");
    ownsFile = file != nullptr;
    return file != nullptr;
}

static std::string argsJson(const Decoded& d)
{
    std::string out = "[";
    for (size_t k = 0; k < d.args.size(); ++k)
    {
        const Value& v = d.args[k];
        if (k > 0)
            out += ",";
        char buf[48];
        if (v.tag == 'i')
            out += std::to_string(v.i);
        else if (v.tag == 'f')
        {
            // JSON has no infinity or NaN, so those become null. Nine significant digits are
            // enough to get the same float back: 0.1f is written as 0.100000001.
            if (std::isfinite(v.f))
            {
                std::snprintf(buf, sizeof buf, "%.9g", static_cast<double>(v.f));
                out += buf;
            }
            else
                out += "null";
        }
        else if (v.tag == 's')
            out += jsonString(v.s);
        else if (v.tag == 'b')
            out += "{\"blob\":" + std::to_string(v.s.size()) + "}";
        else
            out += "null";
    }
    return out + "]";
}

void EventLog::datagram(const char* dir, const Endpoint& local, const Endpoint& peer, const char* data, size_t size,
                        const std::string& note)
{
    if (file == nullptr)
        return;
    std::string line = "{\"t\":";
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.3f", now());
    line += buf;
    line += ",\"dir\":\"" + std::string(dir) + "\",\"local\":" + jsonString(local.text()) +
            ",\"peer\":" + jsonString(peer.text()) + ",\"size\":" + std::to_string(size);
    const bool osc =
        size > 0 && (data[0] == '/' || data[0] == '#' || std::isalpha(static_cast<unsigned char>(data[0])));
    Decoded d;
    // OSC pads everything to four bytes, so another length cannot be a message. What is not
    // decoded here, including everything on local port 10018, leaves d.ok false and is logged as
    // raw text. A bundle does reach decodeMessage and gets both "raw" and the error "bundle".
    if (osc && size % 4 == 0 && local.port != 10018)
        d = decodeMessage(data, size);
    // The bytes the line shows as text; when any of that text is not UTF-8 they go beside it in hexadecimal.
    size_t shown = size;
    bool faulty = false;
    if (d.ok)
    {
        line += ",\"addr\":" + jsonString(d.address) + ",\"tags\":" + jsonString(d.tags) + ",\"args\":" + argsJson(d);
        faulty = !isUtf8(d.address);
        for (const Value& v : d.args)
            faulty = faulty || (v.tag == 's' && !isUtf8(v.s));
    }
    else
    {
        // At most 16 bytes are shown. The cut can split a multi-byte character, and then the line
        // gets a "hex" field although the whole datagram may be valid UTF-8.
        shown = size < 16 ? size : 16;
        const std::string raw(data, shown);
        line += ",\"raw\":" + jsonString(raw);
        faulty = !isUtf8(raw);
        if (!d.error.empty())
            line += ",\"error\":" + jsonString(d.error);
    }
    if (faulty)
        line += ",\"hex\":\"" + hexBytes(data, shown) + "\"";
    if (!note.empty())
        line += ",\"note\":" + jsonString(note);
    line += "}\n";
    std::fputs(line.c_str(), file);
    std::fflush(file);
}

void EventLog::event(const std::string& what, const std::string& detail)
{
    if (file == nullptr)
        return;
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.3f", now());
    std::string line = std::string("{\"t\":") + buf + ",\"event\":" + jsonString(what);
    if (!detail.empty())
        line += ",\"detail\":" + jsonString(detail);
    if (!isUtf8(what) || !isUtf8(detail))
    {
        // There is one "hex" field for two texts; when both are faulty, the detail's bytes are the
        // ones kept.
        const std::string& faulty = isUtf8(detail) ? what : detail;
        line += ",\"hex\":\"" + hexBytes(faulty.data(), faulty.size()) + "\"";
    }
    line += "}\n";
    std::fputs(line.c_str(), file);
    std::fflush(file);
}
} // namespace emu
