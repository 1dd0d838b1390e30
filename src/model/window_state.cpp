// Reading and writing the window-state text of the state file.
#include "model/window_state.h"

namespace
{
// A stored number beyond this is taken as this: sums of a few of them stay far inside an int.
constexpr int coordinateLimit = 1 << 20;
constexpr int frameLimit = 1 << 12;

int readNumber(const juce::String& token, int low, int high)
{
    return juce::jlimit(low, high, token.getIntValue());
}
} // namespace

std::optional<sWindowStateText> readWindowStateText(const juce::String& text)
{
    // Read as the framework's restore reads it.
    juce::StringArray tokens;
    tokens.addTokens(text, false);
    tokens.removeEmptyStrings();
    tokens.trim();
    sWindowStateText state;
    state.fullScreen = tokens[0].startsWithIgnoreCase("fs");
    const int first = state.fullScreen ? 1 : 0;
    if (tokens.size() < first + 4)
        return std::nullopt;
    state.x = readNumber(tokens[first], -coordinateLimit, coordinateLimit);
    state.y = readNumber(tokens[first + 1], -coordinateLimit, coordinateLimit);
    state.width = readNumber(tokens[first + 2], -coordinateLimit, coordinateLimit);
    state.height = readNumber(tokens[first + 3], -coordinateLimit, coordinateLimit);
    if (state.width <= 0 || state.height <= 0)
        return std::nullopt;
    if (tokens[first + 4] == "frame" && tokens.size() == first + 9)
        state.frame = sWindowStateText::sFrame{
            readNumber(tokens[first + 5], 0, frameLimit), readNumber(tokens[first + 6], 0, frameLimit),
            readNumber(tokens[first + 7], 0, frameLimit), readNumber(tokens[first + 8], 0, frameLimit)};
    return state;
}

juce::String windowStateTextOf(const sWindowStateText& state)
{
    juce::String text = state.fullScreen ? "fs " : "";
    text << state.x << ' ' << state.y << ' ' << state.width << ' ' << state.height;
    if (state.frame)
        text << " frame " << state.frame->top << ' ' << state.frame->left << ' ' << state.frame->bottom << ' '
             << state.frame->right;
    return text;
}
