// The system's own text formatting and parsing: every parameter text a control shows or a file holds is produced by
// myspf/myvspf and read by myatoi/myatof, never by the platform's locale-dependent functions. Besides the usual
// conversions they know a kilo notation ("5k74" is 5740: "k" stands for the decimal point and a factor of 1000) and
// base-2 fields ("%0101"), shrink the decimals of a fixed-point field to fit its width, and round by adding half a
// unit of the requested precision before truncating. None of them allocates; all work on caller buffers.
// Every function here is pure and may be called from any thread.
#pragma once

#include <cstdarg>

// Formats into `out`, a buffer of `limit` bytes: at most limit - 1 characters and a terminating NUL (nothing at all
// when limit is 0 or less). Returns the number of characters written, without the NUL.
// Conversions: %% %d %x %X %b %c %s %f %n; modifiers "+" (always a sign), "0" (zero fill, as first width digit),
// width digits, "." and precision digits, "k" (kilo mode for %f, digits after it are the precision). Any other
// conversion letter writes "?". NaN and infinity print as 0.
int myvspf(char* out, int limit, const char* format, va_list args);

// myvspf without a practical limit: the caller provides room for the text.
int myspf(char* out, const char* format, ...);

// Formats one value with `format` into a buffer of `limit` bytes: every numeric conversion of the format takes
// `value` (integer conversions its saturated truncation), %s takes the empty text. This is how a parameter writes its
// value text, without passing a value of the wrong type through a variable argument list.
int myspfValue(char* out, int limit, const char* format, double value);

// Parses an integer from at most `length` characters: an optional "-", "+" or "%" (base 2), then digits of the base.
// Stores the value in *out (saturated to the int range) and returns the number of characters used, the sign or "%"
// included; 0 when nothing was used (*out = 0 then).
int myatoi(int* out, const char* text, int length);

// Parses a number from at most `length` characters: an optional "-" or "+", digits, and at most one "." or "k" ("k"
// multiplies by 1000 and the digits after it count from the hundreds down). Stores the value in *out (saturated to a
// finite float) and returns the number of characters used; 0 when nothing was used (*out = 0 then).
int myatof(float* out, const char* text, int length);

// Appends `text` to the terminated text in `dest`, a buffer of `size` bytes, cutting it so that the result and its
// NUL fit. Does nothing when dest already holds size - 1 characters or more. Returns dest.
char* stringAppend(char* dest, const char* text, int size);

// True for a byte that a string parameter may hold. The parameter text format has no escaping, so a double quote or
// a control byte (below 32) in a stored text would end or shift a line of a state or scene file.
inline bool isStorableTextChar(char c)
{
    return static_cast<unsigned char>(c) >= 32 && c != '"';
}

// The length (1-4) of the well-formed UTF-8 character that starts `text`, reading at most `available` bytes; 0 when
// the bytes there are no such character (a stray continuation byte, an overlong form, a surrogate, a value above
// U+10FFFF or a sequence cut short).
int utf8SequenceLength(const char* text, int available);

// Copies the storable part of the first `length` bytes of `text` (ending early at a NUL) into `dest`, at most
// `maxChars` bytes, and terminates it; dest has room for maxChars + 1 bytes. Returns the number of bytes stored.
// The result is always valid UTF-8: every byte that does not belong to a well-formed character becomes '?', and a
// character that would not fit whole is left out, so no reader of a stored text runs past a broken sequence. Every
// path that stores a string value uses it.
int copyStorableText(char* dest, int maxChars, const char* text, int length);
