// `Cfxrackselect`, the effect-type chooser that the Type button of an effect slot opens in a call-out: the 61
// algorithms in the mixer's type order, each row with the algorithm's rack thumbnail and display name. A click sets
// the slot's type; a double click sets it and closes the call-out.
#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>

class Cfxrackselect : public juce::Component, public juce::TableListBoxModel
{
public:
    static constexpr int chooserWidth = 450;
    static constexpr int chooserHeight = 750;
    static constexpr int rowHeight = 68;
    static constexpr int thumbnailWidth = 240;
    static constexpr int thumbnailHeight = 67;
    enum Column
    {
        effectColumn = 1,
        nameColumn = 2
    };

    // Selects and shows the row of the slot's current type. GUI thread.
    explicit Cfxrackselect(int slot);
    ~Cfxrackselect() override;

    juce::TableListBox& getList() { return *list; }

    // Called after a click changed the slot's type (not for a click on the type it already has). GUI thread.
    std::function<void()> onTypeChanged;

    int getNumRows() override;
    void paintRowBackground(juce::Graphics& g, int row, int width, int height, bool selected) override;
    void paintCell(juce::Graphics& g, int row, int column, int width, int height, bool selected) override;
    // Sets the slot's type to the row's type value. GUI thread.
    void cellClicked(int row, int column, const juce::MouseEvent& e) override;
    // The same, then closes the call-out around the chooser. GUI thread.
    void cellDoubleClicked(int row, int column, const juce::MouseEvent& e) override;

    void paint(juce::Graphics& g) override;
    void resized() override;

private:
    void choose(int row);

    const int slot;
    std::unique_ptr<juce::TableListBox> list;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(Cfxrackselect)
};
