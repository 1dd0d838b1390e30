// The formatter and the parsers of every parameter text. One formatting core serves both the variable-argument entry
// points and the single-value form that parameters use; it writes through a bounded sink, so no format can write past
// its limit however wide its fields are.
#include "model/strings.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

namespace
{
// Width and precision digits stop growing here: no field needs more, and the value can never overflow.
constexpr int maxFieldDigits = 1000000;

// A bounded output buffer: characters past limit - 1 are counted nowhere and written nowhere.
class Output
{
public:
    // The buffer is borrowed. The size includes the terminator, so a size of 6 holds five
    // characters, and a size of 0 or less writes nothing at all, not even the terminator.
    Output(char* buffer, int size) : out(buffer), limit(size) {}

    void put(char c)
    {
        if (length < limit - 1)
            out[length++] = c;
    }
    void repeat(char c, int count)
    {
        for (int i = 0; i < count && length < limit - 1; ++i)
            out[length++] = c;
    }
    bool full() const { return length >= limit - 1; }
    // Ends the text and returns the number of characters stored, not the number the format asked
    // for. The room for the zero is there because put and repeat stop at limit - 1.
    int finish()
    {
        if (limit > 0)
            out[length] = 0;
        return length;
    }

private:
    char* out;
    int limit;
    int length = 0;
};

// The arguments of a conversion, taken from a variable argument list.
class ListArgs
{
public:
    // Keeps a reference, so each va_arg advances the one list that the caller set up and later
    // ends.
    explicit ListArgs(va_list& list) : args(list) {}
    int nextInt() { return va_arg(args, int); }
    double nextDouble() { return va_arg(args, double); }
    const char* nextText() { return va_arg(args, const char*); }

private:
    va_list& args;
};

// One value for every conversion.
class ValueArgs
{
public:
    explicit ValueArgs(double v) : value(v) {}
    // Converting NaN or an out-of-range double to int is undefined, so NaN gives 0 and the ends
    // saturate before the cast. Within the range the fraction is cut toward zero: -2.9 gives -2.
    int nextInt() const
    {
        if (value != value)
            return 0;
        if (value <= -2147483648.0)
            return std::numeric_limits<int>::min();
        if (value >= 2147483647.0)
            return std::numeric_limits<int>::max();
        return static_cast<int>(value);
    }
    double nextDouble() const { return value; }
    const char* nextText() const { return ""; }

private:
    double value;
};

struct Conversion
{
    // hasWidth and hasPrecision record that a field was given, since 0 is also a usable value:
    // "%.f" has a precision of 0, while "%f" has none.
    bool plus = false;
    bool zeroFill = false;
    bool kilo = false;
    bool hasWidth = false;
    bool hasPrecision = false;
    int width = 0;
    int precision = 0;
};

// Pads to the width and writes the sign on the correct side of the fill: -5 gives "-005" under
// "%04d" and "  -5" under "%4d". fieldLength must already count the sign. A field longer than the
// width is written in full.
void padded(Output& o, const Conversion& c, int fieldLength, char sign, const char* digits, int digitCount)
{
    const int pad = c.width > fieldLength ? c.width - fieldLength : 0;
    if (c.zeroFill)
    {
        if (sign != 0)
            o.put(sign);
        o.repeat('0', pad);
    }
    else
    {
        o.repeat(' ', pad);
        if (sign != 0)
            o.put(sign);
    }
    for (int i = 0; i < digitCount; ++i)
        o.put(digits[i]);
}

void putInteger(Output& o, const Conversion& c, uint32_t magnitude, bool negative, unsigned base)
{
    static const char hex[] = "0123456789ABCDEF";
    // Base 2 is the longest case, with 32 digits for a 32-bit magnitude.
    char reversed[33];
    int n = 0;
    // The body runs before the test so that zero still yields one digit.
    do
    {
        reversed[n++] = hex[magnitude % base];
        magnitude /= base;
    } while (magnitude != 0);

    char digits[33];
    for (int i = 0; i < n; ++i)
        digits[i] = reversed[n - 1 - i];

    const char sign = negative ? '-' : (c.plus ? '+' : 0);
    padded(o, c, n + (sign != 0 ? 1 : 0), sign, digits, n);
}

// The exponent must not be negative, because it indexes the table. Powers up to 10^22 are exact in
// a double; larger ones come from pow.
double powerOfTen(int exponent)
{
    static const double small[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                   1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
    if (exponent < 23)
        return small[exponent];
    return std::pow(10.0, exponent);
}

// Fixed point: half a unit of the precision is added, then digits are truncated; with a width the decimals shrink
// until the field fits.
void putFixed(Output& o, const Conversion& c, double v)
{
    static const float halfUnit[] = {0.5f, 0.05f, 0.005f, 0.0005f};

    if (!std::isfinite(v))
        v = 0.0;
    const bool negative = v < 0.0;
    double f = std::fabs(v);
    int p = c.precision;
    // Precisions above 3 get no half unit, so their digits are simply truncated. Adding it before
    // the digits are counted lets a carry widen the number: 9.96 under "%.1f" becomes 10.01 and
    // prints as "10.0".
    if (p <= 3)
        f += halfUnit[p];

    bool kilo = c.kilo;
    // From 1000 up, the value is shown in thousands with a 'k' in place of the point and one more
    // decimal: 1234.5 under "%k1f" becomes 1.23455 and prints as "1k23". Below 1000 the ordinary
    // point is used. The test sees the rounded value, so 999.96 prints as "1k00".
    if (kilo)
    {
        if (f >= 1000.0)
        {
            f /= 1000.0;
            ++p;
        }
        else
            kilo = false;
    }

    // g counts the integer digits and starts at 1, so values below 1 still print a leading zero.
    int g = 1;
    while (g < 400 && f >= powerOfTen(g))
        ++g;

    const char sign = negative ? '-' : (c.plus ? '+' : 0);
    const int signLength = sign != 0 ? 1 : 0;

    int d = 0;
    if (c.hasPrecision)
    {
        if (!c.hasWidth)
            d = p;
        else
        {
            // The 1 is the place of the point. With "%5.2f", 123.456 has three integer digits,
            // which leaves room for one decimal, and prints as "123.4". Room can be zero or
            // negative for a large number; then the decimals vanish and the integer digits are
            // still written in full.
            const int room = c.width - g - 1 - signLength;
            d = p < room ? p : room;
        }
    }
    if (d < 0)
        d = 0;

    // The fill character that stands in for the point when no decimal fits is part of the padding below.
    const int fieldLength = signLength + g + (d > 0 ? 1 + d : 0);
    // Writes only the padding and the sign; the digits follow one by one below, so the length must
    // be known beforehand.
    padded(o, c, fieldLength, sign, nullptr, 0);

    double rest = f;
    for (int i = g - 1; i >= 0; --i)
    {
        const double unit = powerOfTen(i);
        double q = std::floor(rest / unit);
        // Rounding in the division or in an earlier subtraction can push the quotient outside 0 to
        // 9. The negated comparison also catches NaN, and a quotient of 10 shows as '#'.
        if (!(q >= 0.0))
            q = 0.0;
        if (q > 10.0)
            q = 10.0;
        const int digit = static_cast<int>(q);
        o.put(digit > 9 ? '#' : static_cast<char>('0' + digit));
        rest -= q * unit;
    }
    if (d > 0)
    {
        o.put(kilo ? 'k' : '.');
        double fraction = rest - std::floor(rest);
        if (!(fraction >= 0.0))
            fraction = 0.0;
        // The precision may be as large as maxFieldDigits, so the loop also stops once the output
        // has no room left.
        for (int i = 0; i < d && !o.full(); ++i)
        {
            fraction *= 10.0;
            double q = std::floor(fraction);
            if (q > 9.0)
                q = 9.0;
            if (q < 0.0)
                q = 0.0;
            o.put(static_cast<char>('0' + static_cast<int>(q)));
            fraction -= q;
        }
    }
}

// A width here is an exact length: "%3s" cuts "abcd" to "abc" and fills "ab" up to "ab " on the
// right. With a width, at most that many characters are read, so the text needs no terminator if
// it is at least that long.
void putText(Output& o, const Conversion& c, const char* text)
{
    if (text == nullptr)
        text = "";
    if (!c.hasWidth)
    {
        while (*text != 0)
            o.put(*text++);
        return;
    }
    int i = 0;
    for (; i < c.width && text[i] != 0; ++i)
        o.put(text[i]);
    o.repeat(' ', c.width - i);
}

// Args supplies the values through nextInt, nextDouble and nextText, each called only when a
// conversion needs one. A null format gives an empty text.
template <class Args> int formatWith(char* out, int limit, const char* format, Args& args)
{
    Output o(out, limit);
    if (format == nullptr)
        return o.finish();

    const char* f = format;
    while (*f != 0)
    {
        if (*f != '%')
        {
            o.put(*f++);
            continue;
        }
        ++f;

        Conversion c;
        bool inPrecision = false;
        // Flags and digits are read until some other character, which is the conversion letter.
        // Digits belong to the width until a '.' or 'k' turns them to the precision: "%05.1f"
        // gives zero fill, width 5, precision 1.
        for (;; ++f)
        {
            const char m = *f;
            if (m == '+')
                c.plus = true;
            else if (m == '.')
            {
                inPrecision = true;
                c.hasPrecision = true;
            }
            else if (m == 'k')
            {
                c.kilo = true;
                inPrecision = true;
                c.hasPrecision = true;
            }
            else if (m >= '0' && m <= '9')
            {
                int& field = inPrecision ? c.precision : c.width;
                if (!inPrecision)
                {
                    // Only a zero before the first width digit is the fill flag; in "%10d" the
                    // zero is part of the width.
                    if (m == '0' && !c.hasWidth)
                    {
                        c.zeroFill = true;
                        continue;
                    }
                    c.hasWidth = true;
                }
                field = field * 10 + (m - '0');
                if (field > maxFieldDigits)
                    field = maxFieldDigits;
            }
            else
                break;
        }

        const char letter = *f;
        // A format that ends inside a conversion stops here, before f could step past the
        // terminator.
        if (letter == 0)
            break;
        ++f;
        switch (letter)
        {
            case '%':
                o.put('%');
                break;
            case 'd':
            {
                const int v = args.nextInt();
                // Negating in unsigned arithmetic keeps the lowest int valid: its magnitude
                // 2147483648 does not fit an int.
                const uint32_t magnitude = v < 0 ? 0u - static_cast<uint32_t>(v) : static_cast<uint32_t>(v);
                putInteger(o, c, magnitude, v < 0, 10);
                break;
            }
            case 'x':
            case 'X':
                // Negative values show their 32-bit pattern, so -1 prints as FFFFFFFF. Both
                // letters use capital digits.
                putInteger(o, c, static_cast<uint32_t>(args.nextInt()), false, 16);
                break;
            case 'b':
                putInteger(o, c, static_cast<uint32_t>(args.nextInt()), false, 2);
                break;
            case 'c':
                o.put(static_cast<char>(args.nextInt()));
                break;
            case 's':
                putText(o, c, args.nextText());
                break;
            case 'f':
                putFixed(o, c, args.nextDouble());
                break;
            // Unlike the standard C conversion, this takes no argument and stores nothing. It
            // repeats the format's next character: "%5n-" prints five dashes. Without a width it
            // prints nothing and the next character remains ordinary text.
            case 'n':
                if (c.width > 0)
                {
                    if (*f == 0)
                        break;
                    o.repeat(*f, c.width);
                    ++f;
                }
                break;
            default:
                // An unknown letter takes no argument, so the conversions after it still get
                // theirs in order.
                o.put('?');
                break;
        }
    }
    return o.finish();
}

bool isDigitOfBase(char c, int base)
{
    return base == 2 ? (c == '0' || c == '1') : (c >= '0' && c <= '9');
}
} // namespace

int myvspf(char* out, int limit, const char* format, va_list args)
{
    va_list copy;
    // The copy leaves the caller's list where it was. It also gives ListArgs a real va_list to
    // refer to, since on platforms where that type is an array the parameter is only a pointer.
    va_copy(copy, args);
    ListArgs list(copy);
    const int n = formatWith(out, limit, format, list);
    va_end(copy);
    return n;
}

int myspf(char* out, const char* format, ...)
{
    va_list args;
    va_start(args, format);
    const int n = myvspf(out, 1000000, format, args);
    va_end(args);
    return n;
}

// The same value answers every conversion in the format: 2.7 prints as "2" under "%d" and "2.7"
// under "%.1f". A "%s" sees an empty text.
int myspfValue(char* out, int limit, const char* format, double value)
{
    ValueArgs args(value);
    return formatWith(out, limit, format, args);
}

// Returns the number of characters used, and 0 for null or empty input. A leading '%' selects
// binary: "%101" stores 5 and returns 4. Blanks are not skipped, and parsing stops at the first
// other character, so "12ab" stores 12 and returns 2. A sign alone counts as one character with
// value 0.
int myatoi(int* out, const char* text, int length)
{
    *out = 0;
    if (text == nullptr || length <= 0)
        return 0;

    int i = 0;
    int base = 10;
    bool negative = false;
    if (text[0] == '-' || text[0] == '+' || text[0] == '%')
    {
        negative = text[0] == '-';
        base = text[0] == '%' ? 2 : 10;
        i = 1;
    }

    // The magnitude saturates just past the int range, so a long digit run cannot overflow.
    constexpr int64_t cap = int64_t(1) << 32;
    int64_t value = 0;
    for (; i < length && isDigitOfBase(text[i], base); ++i)
    {
        value = value * base + (text[i] - '0');
        // The cap lies beyond both int limits, so a saturated value still reaches the clamps
        // below, and the next step of at most ten times the cap plus 9 fits in 64 bits.
        if (value > cap)
            value = cap;
    }

    if (negative)
        value = -value;
    if (value > std::numeric_limits<int>::max())
        value = std::numeric_limits<int>::max();
    if (value < std::numeric_limits<int>::min())
        value = std::numeric_limits<int>::min();
    *out = static_cast<int>(value);
    return i;
}

// Returns the number of characters used, like myatoi. A 'k' is a decimal point that also
// multiplies by 1000, matching what putFixed writes: "1k5" gives mantissa 15 and exponent 3 - 1 =
// 2, hence 1500. There is no exponent notation, so "1e5" stops after the 1.
int myatof(float* out, const char* text, int length)
{
    *out = 0.0f;
    if (text == nullptr || length <= 0)
        return 0;

    int i = 0;
    bool negative = false;
    if (text[0] == '-' || text[0] == '+')
    {
        negative = text[0] == '-';
        i = 1;
    }

    // value = mantissa * 10^exponent. The mantissa keeps the first 18 significant digits exactly; further integer
    // digits only raise the exponent, further decimals are dropped.
    constexpr int maxMantissaDigits = 18;
    double mantissa = 0.0;
    int mantissaDigits = 0;
    int exponent = 0;
    bool pointSeen = false;
    for (; i < length; ++i)
    {
        const char c = text[i];
        if (c >= '0' && c <= '9')
        {
            // Leading zeros do not use up the digit allowance, but after the point they still
            // lower the exponent: "0.001" is mantissa 1 with exponent -3.
            const bool significant = mantissaDigits > 0 || c != '0';
            if (mantissaDigits < maxMantissaDigits)
            {
                mantissa = mantissa * 10.0 + (c - '0');
                if (significant)
                    ++mantissaDigits;
                if (pointSeen)
                    --exponent;
            }
            else if (!pointSeen)
                ++exponent;
        }
        else if ((c == '.' || c == 'k') && !pointSeen)
        {
            pointSeen = true;
            if (c == 'k')
                exponent += 3;
        }
        else
            break;
    }

    double value = mantissa;
    if (mantissa != 0.0)
    {
        // A nonzero mantissa is at least 1, so beyond these exponents the result lies outside the
        // float range anyway. The limits also keep the power itself finite. Infinity is brought
        // down to the largest float below.
        if (exponent > 60)
            value = std::numeric_limits<double>::infinity();
        else if (exponent >= 0)
            value = mantissa * powerOfTen(exponent);
        else if (exponent >= -300)
            value = mantissa / powerOfTen(-exponent);
        else
            value = 0.0;
    }
    const double largest = std::numeric_limits<float>::max();
    if (value > largest)
        value = largest;

    const float result = static_cast<float>(value);
    *out = negative ? -result : result;
    return i;
}

// The size is that of the whole buffer, terminator included: appending "def" to "abc" with size 6
// gives "abcde". If no terminator is found within size bytes, dest is returned unchanged.
char* stringAppend(char* dest, const char* text, int size)
{
    if (dest == nullptr || size <= 0)
        return dest;
    int length = static_cast<int>(strnlen(dest, static_cast<size_t>(size)));
    if (length >= size - 1 || text == nullptr)
        return dest;
    while (length < size - 1 && *text != 0)
        dest[length++] = *text++;
    dest[length] = 0;
    return dest;
}

// Returns 1 to 4 for a well-formed sequence at the start of the text, and 0 when it is malformed,
// cut short by the available bytes, or absent.
int utf8SequenceLength(const char* text, int available)
{
    if (text == nullptr || available <= 0)
        return 0;
    const auto* b = reinterpret_cast<const unsigned char*>(text);
    if (b[0] < 0x80)
        return 1;
    int length;
    unsigned char low = 0x80, high = 0xbf; // the range of the second byte
    if (b[0] >= 0xc2 && b[0] <= 0xdf)
        length = 2;
    else if (b[0] >= 0xe0 && b[0] <= 0xef)
    {
        length = 3;
        if (b[0] == 0xe0)
            low = 0xa0; // no overlong forms
        else if (b[0] == 0xed)
            high = 0x9f; // no surrogates
    }
    else if (b[0] >= 0xf0 && b[0] <= 0xf4)
    {
        length = 4;
        if (b[0] == 0xf0)
            low = 0x90;
        else if (b[0] == 0xf4)
            high = 0x8f; // nothing above U+10FFFF
    }
    else
        return 0;
    // The length test comes first so that the second byte is read only when it is available.
    if (available < length || b[1] < low || b[1] > high)
        return 0;
    for (int k = 2; k < length; ++k)
        if (b[k] < 0x80 || b[k] > 0xbf)
            return 0;
    return length;
}

// dest needs maxChars + 1 bytes, as the limit counts bytes without the terminator. Characters
// below 0x80 that isStorableTextChar refuses are dropped without a substitute. A null text stores
// an empty one. Returns the bytes stored.
int copyStorableText(char* dest, int maxChars, const char* text, int length)
{
    int n = 0;
    if (text != nullptr)
        for (int i = 0; i < length && n < maxChars && text[i] != 0;)
        {
            if (static_cast<unsigned char>(text[i]) < 0x80)
            {
                if (isStorableTextChar(text[i]))
                    dest[n++] = text[i];
                ++i;
                continue;
            }
            const int sequence = utf8SequenceLength(text + i, length - i);
            if (sequence == 0)
            {
                dest[n++] = '?';
                ++i;
                continue;
            }
            // With a limit of 4 and three bytes stored, a two-byte character ends the copy at
            // three; shorter characters after it are not used to fill the gap.
            if (n + sequence > maxChars)
                break; // a character is stored whole or not at all
            for (int k = 0; k < sequence; ++k)
                dest[n++] = text[i + k];
            i += sequence;
        }
    dest[n] = 0;
    return n;
}
