// The OSC form of nodes and parameters: the message a parameter or a node sends (address = path, arguments by law),
// and the application of a received message to the tree, inside the console's scope (CmixerScope), so its records
// refresh the pages and are never sent back, and the link's judge sees every value before it lands. Received
// messages are hostile: each is checked for a well-formed layout within its length before oscpack parses it, oscpack's
// exceptions are caught here, and float arguments are clamped into 0..1 first.
#include "model/pfactory.h"

#include "model/osc_layout.h"
#include "model/strings.h"

#include <osc/OscOutboundPacketStream.h>
#include <osc/OscReceivedElements.h>

#include <cmath>
#include <cstring>

namespace
{
// A string argument is cut to this many bytes, beyond the longest string parameter of the trees.
constexpr int maxOscText = 1024;


uint32_t bigEndian32(const char* p)
{
    const auto* u = reinterpret_cast<const unsigned char*>(p);
    return (uint32_t(u[0]) << 24) | (uint32_t(u[1]) << 16) | (uint32_t(u[2]) << 8) | uint32_t(u[3]);
}

// The argument of a parameter by its law: int32 position, float position / max, or the text.
void appendArgument(osc::OutboundPacketStream& s, const Cparam& p, const Cnode::TcarriedValue& carried)
{
    const sLaw& law = p.law();
    switch (law.type)
    {
        case ntInt:
        case ntEnum:
        {
            const int position = p.getInt();
            s << static_cast<osc::int32>(position);
            if (carried)
                carried(p, position, nullptr);
            break;
        }
        case ntString:
        {
            char text[maxOscText];
            const int room = law.max < maxOscText - 1 ? law.max : maxOscText - 1;
            copyStorableText(text, room, p.getStringRef(), law.max);
            s << static_cast<const char*>(text);
            if (carried)
                carried(p, 0, text);
            break;
        }
        default:
        {
            const int position = p.getInt();
            s << (law.max > 0 ? static_cast<float>(position) / static_cast<float>(law.max) : 0.0f);
            if (carried)
                carried(p, position, nullptr);
            break;
        }
    }
}

// The position a received float gives: clamped into 0..1 (NaN as 0), then trunc((max + 0.5) * value).
int32_t floatPosition(const Cparam& p, float value)
{
    if (!(value > 0.0f))
        value = 0.0f;
    else if (value > 1.0f)
        value = 1.0f;
    const sLaw& law = p.law();
    return law.clampToPosition((static_cast<float>(law.max) + 0.5f) * value);
}

// Stores a received position and posts its change record (inside the console's scope: 'I') when it changed or the
// parameter was never set. The string law has no position, so numbers sent to it are ignored.
void applyPosition(Cparam& p, int32_t position)
{
    if (p.lawType() == ntString)
        return;
    if (p.storePosition(position))
        p.notify(&p);
}
} // namespace

// The end of the padded OSC string at `at`: its NUL lies within the message and every padding byte up to the next
// multiple of four is NUL too, so every parser agrees where the string ends.
namespace
{
bool paddedStringEnd(const char* data, int length, int at, int& end)
{
    if (at >= length)
        return false;
    const void* nul = std::memchr(data + at, 0, static_cast<size_t>(length - at));
    if (nul == nullptr)
        return false;
    const int n = static_cast<int>(static_cast<const char*>(nul) - data);
    end = (n + 4) & ~3;
    if (end > length)
        return false;
    for (int i = n; i < end; ++i)
        if (data[i] != 0)
            return false;
    return true;
}
} // namespace

bool oscMessageLayoutIsValid(const char* data, int length)
{
    if (data == nullptr || length < 4 || length % 4 != 0)
        return false;
    int at = 0;
    if (!paddedStringEnd(data, length, 0, at))
        return false;
    if (at == length)
        return true; // no type tags: no arguments
    if (data[at] != ',')
        return false;
    const int tags = at + 1;
    int arg = 0;
    if (!paddedStringEnd(data, length, at, arg))
        return false;
    for (const char* t = data + tags; *t != 0; ++t)
    {
        int need = 0;
        switch (*t)
        {
            case 'i':
            case 'f':
            case 'c':
            case 'r':
            case 'm':
                need = 4;
                break;
            case 'h':
            case 't':
            case 'd':
                need = 8;
                break;
            case 'T':
            case 'F':
            case 'N':
            case 'I':
                break;
            case 's':
            case 'S':
                if (!paddedStringEnd(data, length, arg, arg))
                    return false;
                continue;
            case 'b':
            {
                if (length - arg < 4)
                    return false;
                const uint32_t size = bigEndian32(data + arg);
                if (size > uint32_t(length - arg - 4))
                    return false;
                need = 4 + ((static_cast<int>(size) + 3) & ~3);
                break;
            }
            default:
                return false;
        }
        if (need > length - arg)
            return false;
        arg += need;
    }
    return true;
}

bool oscAddressIsExact(const char* address, int length)
{
    if (address == nullptr || length < 2 || address[0] != '/' || address[length - 1] == '/')
        return false;
    for (int i = 1; i < length; ++i)
        if (static_cast<unsigned char>(address[i]) <= ' ' || (address[i] == '/' && address[i - 1] == '/'))
            return false;
    return true;
}

int Cnode::getOscMessage(char* buffer, int size, const TcarriedValue& carried) const
{
    if (!isParam() || buffer == nullptr || size <= 0)
        return 0;
    try
    {
        osc::OutboundPacketStream s(buffer, static_cast<std::size_t>(size));
        s << osc::BeginMessage(getPath());
        appendArgument(s, *static_cast<const Cparam*>(this), carried);
        s << osc::EndMessage;
        return static_cast<int>(s.Size());
    }
    catch (const osc::Exception&)
    {
        return 0;
    }
}

int Cnode::getOscMessage(osc::OutboundPacketStream* stream, const TcarriedValue& carried) const
{
    if (stream == nullptr)
        return 0;
    try
    {
        *stream << osc::BeginMessage(getPath());
        if (isParam())
            appendArgument(*stream, *static_cast<const Cparam*>(this), carried);
        else
            for (const Cnode* c = firstChild(); c != nullptr && c->isParam(); c = c->nextSibling())
                appendArgument(*stream, *static_cast<const Cparam*>(c), carried);
        *stream << osc::EndMessage;
        return static_cast<int>(stream->Size());
    }
    catch (const osc::Exception&)
    {
        return 0;
    }
}

bool Cnode::processOscMessage(const char* message, int length)
{
    if (message == nullptr || length <= 0)
        return false;
    const void* nul = std::memchr(message, 0, static_cast<size_t>(length));
    const int end = nul != nullptr ? static_cast<int>(static_cast<const char*>(nul) - message) : length;
    if (!oscAddressIsExact(message, end))
        return false;

    // The leading "/" is dropped; the rest is a path relative to this node.
    Cnode* target = locateChild(message + 1, end - 1);
    if (target == nullptr)
        return false;
    const CmixerScope console(message, end);
    return target->updateFromOscMessage(message, length);
}

bool Cnode::updateFromOscMessage(const char* message, int length)
{
    if (!oscMessageLayoutIsValid(message, length))
        return false;
    const CmixerScope console(0);
    try
    {
        const osc::ReceivedPacket packet(message, static_cast<osc::osc_bundle_element_size_t>(length));
        if (packet.IsBundle())
            return false;
        const osc::ReceivedMessage m(packet);

        Cnode* target = isParam() ? this : firstChild();
        if (target == nullptr || !target->isParam() || m.ArgumentCount() == 0)
            return false;
        const bool single = target == this;

        const auto end = m.ArgumentsEnd();
        for (auto arg = m.ArgumentsBegin(); arg != end;)
        {
            auto& p = *static_cast<Cparam*>(target);
            switch (arg->TypeTag())
            {
                case 'i':
                    applyPosition(p, arg->AsInt32Unchecked());
                    break;
                case 'f':
                    applyPosition(p, floatPosition(p, arg->AsFloatUnchecked()));
                    break;
                case 's':
                    p.setOscString(arg->AsStringUnchecked());
                    break;
                default:
                    return false;
            }
            ++arg;
            if (arg == end)
                return true;
            if (single)
                return false;
            target = target->nextSibling();
            if (target == nullptr || !target->isParam())
                return false;
        }
        return true;
    }
    catch (const osc::Exception&)
    {
        return false;
    }
}

void Cparam::setOscString(const char* newText)
{
    if (newText == nullptr || lawType() != ntString)
        return;
    if (storeText(newText, static_cast<int>(strnlen(newText, maxOscText))))
        notify(this);
}
