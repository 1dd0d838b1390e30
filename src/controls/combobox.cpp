// The bound combo box: binding, showing and writing the selected index.
#include "controls/combobox.h"

#include "controls/colours.h"
#include "model/pfactory.h"

xCombobox::xCombobox() : juce::ComboBox("xCombobox")
{
    setColour(juce::ComboBox::outlineColourId, juce::Colour(palette::outline));
    setColour(juce::ComboBox::backgroundColourId, juce::Colour(palette::darkBack));
    setColour(juce::ComboBox::textColourId, juce::Colour(palette::text));
    setColour(juce::ComboBox::arrowColourId, juce::Colour(palette::accent));
    // The arrow keys would move the selection and Return open the list: the box takes no keyboard focus.
    setWantsKeyboardFocus(false);
    addListener(this);
}

xCombobox::~xCombobox()
{
    removeListener(this);
}

void xCombobox::bind(Cparam* p, bool write)
{
    param = p;
    if (p == nullptr)
        return;
    writeOnChange = write;
    setVisible(true);
    setValue();
}

void xCombobox::setParam(Cparam* p)
{
    bind(p, true);
}

void xCombobox::setParamWithoutListener(Cparam* p)
{
    bind(p, false);
}

void xCombobox::setValue()
{
    if (param != nullptr)
        setSelectedItemIndex(param->getInt(), juce::dontSendNotification);
}

void xCombobox::comboBoxChanged(juce::ComboBox*)
{
    const int index = getSelectedItemIndex();
    if (param != nullptr && writeOnChange && index >= 0)
        param->setInt(index);
}
