// The main section stand-in: its size and the reactions the shell relies on.
#include "surface/mainsection.h"

#include "app/CallLog.h"
#include "app/MainComponent.h"
#include "model/application.h"
#include "model/pfactory_local.h"
#include "model/pfactory_root.h"
#include "surface/fadersection.h"
#include "utility/preset.h"

namespace
{
constexpr float baseWidth = 1154.0f;
constexpr float baseHeight = 712.0f;
constexpr float titleAllowance = 34.0f;

bool isPanelOp(int op)
{
    return op == ntConfig || op == ntEq || op == ntLocal;
}
} // namespace

MainSection::MainSection(MainContentComponent* main) : mainContentComponent(main)
{
    setName("MainSection");
    calllog::record("MainSection", "construct");
}

MainSection::~MainSection() = default;

juce::Point<int> MainSection::contentSizeForScale(float s)
{
    const float extra = s > 1.0f ? (s - 1.0f) * titleAllowance : 0.0f;
    return {static_cast<int>(baseWidth * s), static_cast<int>(baseHeight * s + extra)};
}

void MainSection::processMessage(sMSG* msg)
{
    calllog::record("MainSection", "processMessage", msg);
    if (msg == nullptr || msg->kind != 'N' || local == nullptr)
        return;
    Clocalprefs* prefs = root->localprefs;
    if (isPanelOp(msg->op) && msg->ptr == local->setup->network->status)
    {
        if (prefs->xmodel->getInt() != Xmdl.load())
        {
            prefs->xmodel->setInt(Xmdl.load());
            mainContentComponent->closeSomeWindows();
        }
        resized();
    }
    else if (isPanelOp(msg->op) && msg->ptr == local->setup->closewindows && local->setup->closewindows->getInt() != 0)
    {
        local->setup->closewindows->setInt(0);
        mainContentComponent->saveWindowsStates(true);
        prefs->guiscale->setFloat(1.0f);
        if (mainContentComponent->mainWindow != nullptr)
            mainContentComponent->mainWindow->centreWithSize(static_cast<int>(baseWidth), static_cast<int>(baseHeight));
    }
    else if (msg->op == ntSnap)
    {
        if (msg->ptr == root->snap->index)
            local->scenes->number->setInt(root->snap->index->getInt());
        setSnapshotControl();
    }
    else if (msg->op == ntLocalprefs && msg->ptr == prefs->xmodel)
    {
        const int model = prefs->xmodel->getInt();
        if (model != Xmdl.load())
        {
            Xmdl.store(model);
            mainContentComponent->closeSomeWindows();
            mainContentComponent->faderSection->changeListenerCallback(nullptr);
            resized();
        }
    }
    else if (msg->op == ntLocalprefs && msg->ptr == prefs->guiscale)
    {
        const int position = prefs->guiscale->getInt();
        const bool alreadyApplied = position == startupScalePosition;
        startupScalePosition = -1;
        if (!alreadyApplied)
            applyGuiScale();
    }
}

void MainSection::applyStartupGuiScale()
{
    applyGuiScale();
    startupScalePosition = root->localprefs->guiscale->getInt();
}

void MainSection::applyGuiScale()
{
    const float s = root->localprefs->guiscale->getFloat();
    calllog::record("MainSection", "applyGuiScale", nullptr, root->localprefs->guiscale->getInt());
    auto& desktop = juce::Desktop::getInstance();
    desktop.setGlobalScaleFactor(1.0f);
    juce::DocumentWindow* window = mainContentComponent->mainWindow;
    const bool fullScreen = window != nullptr && window->isFullScreen();
    if (fullScreen)
        window->setFullScreen(false);
    const juce::Point<int> size = contentSizeForScale(s);
    mainContentComponent->setSize(size.x, size.y);
    desktop.setGlobalScaleFactor(s);
    desktop.setGlobalScaleFactor(static_cast<float>(mainContentComponent->getWidth()) * desktop.getGlobalScaleFactor() /
                                 baseWidth);
    mainContentComponent->resized();
    if (fullScreen)
        window->setFullScreen(true);
    mainContentComponent->resizeWindows();
}

void MainSection::showPresetCallOutBox(int mode, int tab)
{
    calllog::record("MainSection", "showPresetCallOutBox", nullptr, mode * 16 + tab);
    juce::CallOutBox::launchAsynchronously(std::make_unique<Cpresetselect>(mode, tab), getScreenBounds(), nullptr);
}

void MainSection::setSnapshotControl()
{
    calllog::record("MainSection", "setSnapshotControl");
}

void MainSection::loadSnapshot()
{
    calllog::record("MainSection", "loadSnapshot");
}

void MainSection::tapeButtonPressed(int button)
{
    calllog::record("MainSection", "tapeButtonPressed", nullptr, button);
}

void MainSection::paint(juce::Graphics& g)
{
    g.fillAll(juce::Colour(0xff212121));
    g.setColour(juce::Colour(0xff4b4b4b));
    g.drawRect(getLocalBounds());
    g.setColour(juce::Colour(0xff8a8a8a));
    g.setFont(16.0f);
    g.drawText(getName(), getLocalBounds(), juce::Justification::centred);
}

void MainSection::resized()
{
    calllog::record("MainSection", "resized");
}
