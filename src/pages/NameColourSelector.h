// `NameColourSelector`, the name and colour editor of a strip: a name box with suggestions and the 16 strip colours,
// shown in a call-out box. Until the editor is built it shows only its frame at its size.
#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

class Cchconfig;

class NameColourSelector : public juce::Component
{
public:
    static constexpr int editorWidth = 120;
    static constexpr int editorHeight = 328;

    // Edits `config` (not owned; a strip's or a DCA's config node). GUI thread.
    explicit NameColourSelector(Cchconfig* config) : config(config)
    {
        setName("NameColourSelector");
        setSize(editorWidth, editorHeight);
    }

    Cchconfig* getConfig() const { return config; }

    void paint(juce::Graphics& g) override { g.fillAll(juce::Colour(0xff3e3e3e)); }

private:
    Cchconfig* const config;
};
