// The effect-type chooser: the list's columns and look, the row painting and the choice.
#include "effects/fxrackselect.h"

#include "effects/fx.h"
#include "images/ImageResources.h"
#include "model/pfactory_root.h"

namespace
{
constexpr juce::uint32 background = 0xff111111;
constexpr juce::uint32 outline = 0xff3e3e3e;
constexpr juce::uint32 text = 0xfffffaf8;
constexpr juce::uint32 selection = 0xff63a9ff;
constexpr int columnFlags = juce::TableHeaderComponent::visible | juce::TableHeaderComponent::draggable |
                            juce::TableHeaderComponent::appearsOnColumnMenu;
// Resizing and sorting are left out; the flags add up to 1 + 4 + 8 = 13.
static_assert(columnFlags == 13, "visible, draggable, listed on the column menu");

// Guards the index into `root->fx`, so a chooser built for a slot out of range opens with no row
// selected.
bool validSlot(int slot)
{
    return slot >= 0 && slot < Croot::numFxUnits;
}
} // namespace

Cfxrackselect::Cfxrackselect(int s) : slot(s)
{
    setName("Cfxrackselect");
    list = std::make_unique<juce::TableListBox>("Effects rack", this);
    juce::TableHeaderComponent& header = list->getHeader();
    // Width, minimum and maximum are equal, which fixes the column at 240 pixels.
    header.addColumn("Effect", effectColumn, thumbnailWidth, thumbnailWidth, thumbnailWidth, columnFlags);
    header.addColumn("Name", nameColumn, 184, 184, 184, columnFlags);
    // The header is only hidden: its columns still lay out the cells.
    list->setHeaderHeight(0);
    list->setMultipleSelectionEnabled(false);
    // The arrow keys and Return would pick an effect: only text boxes take the keyboard focus.
    list->setWantsKeyboardFocus(false);
    list->setOutlineThickness(2);
    list->setRowHeight(rowHeight);
    list->setColour(juce::ListBox::outlineColourId, juce::Colour(outline));
    list->setColour(juce::ListBox::backgroundColourId, juce::Colour(background));
    list->setColour(juce::ListBox::textColourId, juce::Colour(text));
    addAndMakeVisible(*list);
    // Calls `resized()`, so the list must exist by now; it also gives the list its height before
    // the selected row is scrolled into view.
    setSize(chooserWidth, chooserHeight);
    if (validSlot(slot))
        list->selectRow(root->fx[slot]->type->getInt(), false, true);
}

Cfxrackselect::~Cfxrackselect()
{
    list->setModel(nullptr);
}

int Cfxrackselect::getNumRows()
{
    return Cfxdsp::numAlgorithms;
}

void Cfxrackselect::paintRowBackground(juce::Graphics& g, int, int width, int height, bool selected)
{
    if (!selected)
        return;
    g.setColour(juce::Colour(selection));
    g.drawRect(0, 0, width, height, 2);
}

void Cfxrackselect::paintCell(juce::Graphics& g, int row, int column, int, int, bool selected)
{
    // The row number is the slot's type value; the picture and the name go by the algorithm number
    // it maps to.
    const int alg = fxdsp.getAlgNum(row);
    if (alg < 0)
        return;
    if (column == effectColumn)
    {
        const juce::Image thumbnail = corvel::getImageRow("FxRack240x67_png", alg);
        g.drawImage(thumbnail, 1, 1, thumbnailWidth, thumbnailHeight, 0, 0, thumbnailWidth, thumbnailHeight);
        if (selected)
        {
            // The thumbnail starts at 1,1 and covers the inner pixel of the 2-pixel row frame, so
            // the frame is drawn again on top. At 244 wide its right edge falls outside the
            // 240-pixel cell and is clipped, leaving the frame open towards the name.
            g.setColour(juce::Colour(selection));
            g.drawRect(0, 0, 244, 68, 2);
        }
    }
    else if (column == nameColumn)
    {
        g.setColour(juce::Colour(text));
        g.setFont(juce::Font("Arial", 16.0f, juce::Font::plain));
        g.drawText(effect_name[alg], 6, 6, 178, 30, juce::Justification::centredLeft, true);
    }
}

void Cfxrackselect::cellClicked(int row, int, const juce::MouseEvent&)
{
    choose(row);
}

void Cfxrackselect::cellDoubleClicked(int row, int, const juce::MouseEvent&)
{
    choose(row);
    // Null when the chooser does not stand in a call-out; the type is set all the same.
    if (auto* box = findParentComponentOfClass<juce::CallOutBox>())
        box->exitModalState(0);
}

void Cfxrackselect::choose(int row)
{
    // The type is written first, whether or not a callback is set; calling an empty
    // `std::function` would throw.
    if (ChannelEffect::writeType(slot, row) && onTypeChanged)
        onTypeChanged();
}

void Cfxrackselect::paint(juce::Graphics& g)
{
    g.fillAll(juce::Colour(background));
}

void Cfxrackselect::resized()
{
    list->setBounds(getLocalBounds().reduced(2));
}
