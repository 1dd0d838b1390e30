// The bound combo box `xCombobox`: the owning page fills the items in the order of the parameter's positions (item
// index i shows position i, item id i + 1); the selected item index is the value. GUI thread only.
#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

class Cparam;

class xCombobox : public juce::ComboBox, private juce::ComboBox::Listener
{
public:
    xCombobox();
    ~xCombobox() override;

    Cparam* param = nullptr;

    // Binds, makes the box visible and selects item getInt() without notification; from then on a choice of the
    // user writes its index with setInt. A null parameter is only stored.
    void setParam(Cparam* p);
    // The same for display only: the owner writes the choice.
    void setParamWithoutListener(Cparam* p);
    // Selects item getInt() without notification; a value without an item selects nothing.
    void setValue();

private:
    void bind(Cparam* p, bool writeOnChange);
    void comboBoxChanged(juce::ComboBox*) override;

    bool writeOnChange = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(xCombobox)
};
