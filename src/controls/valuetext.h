// The texts the bound widgets show: the unit-suffix table, and the value text of a parameter at its own position or at
// another one (what a slider would show there), bounded to what a widget displays. Showing a value never writes it.
#pragma once

#include <juce_core/juce_core.h>

class Cparam;

// Unit suffixes by unit code: " " (none), " ms", " s", " Hz", " dB", " %", " ft", " m", " kHz".
extern const char* const unit[9];

// The suffix of a unit code; a single blank for a code outside the table. Any thread.
const char* unitSuffix(int unitCode);

// The longest value text, with its suffix, that a fader, rotary or text box shows (a string parameter's text is
// bounded by its own length instead).
inline constexpr int maxValueTextLength = 31;

// The parameter's own text (getString), as UTF-8 bytes. GUI thread.
std::string parameterText(const Cparam& p);

// The text the parameter shows when it holds `position` (clamped as a setter clamps), without changing it. GUI thread.
std::string parameterTextAt(const Cparam& p, int position);

// The value text of sliders and rotaries: the text at `position` followed by the unit suffix (always, a blank for no
// unit), cut to maxValueTextLength characters. GUI thread.
juce::String sliderValueText(const Cparam& p, int position);

// The text a text box shows: the parameter's text, followed by the unit suffix when `withUnit` is set and the unit code
// is above 0. Value texts are cut to maxValueTextLength characters, string texts to the parameter's length. GUI
// thread.
juce::String boxText(const Cparam& p, bool withUnit);

// The longest start of `bytes` of at most `maxBytes` bytes that ends on a UTF-8 character boundary. Any thread.
size_t utf8PrefixLength(const char* bytes, size_t length, size_t maxBytes);
