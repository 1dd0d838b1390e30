// The effect editor windows on real trees with a record pump: title, size, the restore rule, rebuilding in place,
// closing by button and Escape (the window destroyed after its handler), the shared pin, the rescale; the layers and
// the right side panel's page button and A/B-Link switch; the panel factory; a screenshot of an editor window.
#include "effects_fixture.h"

#include "app/MainComponent.h"
#include "effects/effectcontent.h"
#include "effects/effectwindow.h"
#include "effects/fxinfobox.h"
#include "effects/fxpanel.h"
#include "images/ImageResources.h"
#include "model/fresh_root.h"
#include "model/os_msg.h"
#include "support/GuiTestSupport.h"
#include "utility/file_dialogs_fixture.h"
#include "utility/preset.h"

#include <set>
#include <typeindex>

namespace corvel::test
{
namespace
{
// The effect windows' stored states lie in a row in the local preferences, starting at
// firstWindowSlot.
Cwindowstate* stateSlot(int slot)
{
    return root->localprefs->window[ChannelEffect::firstWindowSlot + slot];
}

// The global file manager, which the side panel's buttons call, for a test's lifetime.
class ScopedPreset
{
public:
    // The working directory is recorded before the file manager is built, which relies on
    // `directory` being declared before `object`. Swapping the two members would record whatever
    // directory is current after construction.
    ScopedPreset() : directory(juce::File::getCurrentWorkingDirectory()), object(std::make_unique<Cpreset>())
    {
        preset = object.get();
    }
    ~ScopedPreset()
    {
        // The global is cleared while the object still exists, since members are destroyed only
        // after this body. The working directory is put back too, so that later tests start where
        // this one did.
        preset = nullptr;
        directory.setAsCurrentWorkingDirectory();
    }

private:
    juce::File directory;
    std::unique_ptr<Cpreset> object;
};
} // namespace

// Adds shorthand for the right side panel of a slot, which holds the page button, the A/B-Link
// switch and the file buttons.
class EffectWindowTest : public EffectsTest
{
protected:
    Cfxinfobox& right(int slot) { return page->getInfoBox(slot, Cfxinfobox::rightKind); }
    juce::String pageText(int slot) { return right(slot).getPageButton()->getButtonText(); }
    bool pageShown(int slot) { return right(slot).getPageButton()->isVisible(); }
    bool linkShown(int slot) { return right(slot).getLinkSwitch()->isVisible(); }
    // The pump belongs to the click: the button's text and the panel's layer are read after the
    // layer's record has come back to the page.
    void clickPage(int slot)
    {
        click(*right(slot).getPageButton());
        pump();
    }
};

TEST_F(EffectWindowTest, OpensTitledAtItsSizeCentredOrRestoredAndRebuildsInPlace)
{
    setAlgorithm(1, 20);
    page->showEffectWindow(1, true);
    juce::DocumentWindow* w = page->getEffectWindow(1);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->getName(), "FX 2 - Stereo Delay");
    EXPECT_EQ(w->getWidth(), 854);
    EXPECT_EQ(w->getHeight(), 246);
    EXPECT_FALSE(w->isResizable());
    EXPECT_FALSE(w->getWantsKeyboardFocus());
    // This flag records that the slot's window is open. It is 1 from here until the user closes
    // the window.
    EXPECT_EQ(stateSlot(1)->actpage->getInt(), 1);
    EXPECT_NE(dynamic_cast<EffectComponent*>(w->getContentComponent()), nullptr);

    // Rebuilt by a type change: the same window, where it was, retitled, with a new panel and content.
    w->setTopLeftPosition(130, 90);
    // A SafePointer turns null when its component is deleted, so the checks below prove the
    // deletion without touching freed memory. A raw pointer could not show it.
    juce::Component::SafePointer<juce::Component> oldPanel(page->getPanel(1));
    juce::Component::SafePointer<juce::Component> oldContent(w->getContentComponent());
    // The type's record, delivered by the pump in setAlgorithm, triggers the rebuild.
    setAlgorithm(1, 21);
    EXPECT_EQ(page->getEffectWindow(1), w);
    EXPECT_EQ(w->getName(), "FX 2 - 3-Tap Delay");
    EXPECT_EQ(w->getPosition(), juce::Point<int>(130, 90));
    EXPECT_EQ(oldPanel, nullptr) << "the old panel is deleted";
    EXPECT_EQ(oldContent, nullptr) << "the old content is deleted";
    EXPECT_NE(w->getContentComponent(), nullptr);
    ASSERT_NE(page->getPanel(1), nullptr);
    EXPECT_EQ(page->getPanel(1)->getParentComponent(), w->getContentComponent());

    // The restore rule: a stored state longer than 10 characters places the window, at 854 x 246 all the same.
    page->closeEffectWindow(1);
    EXPECT_EQ(stateSlot(1)->actpage->getInt(), 1) << "closing for exit keeps the open flag";
    // The text holds x, y, width and height. At 15 characters it is long enough to be used, but
    // only the position 220, 160 is taken from it; the stored 600 x 400 is ignored.
    stateSlot(1)->state->setString("220 160 600 400");
    page->showEffectWindow(1, true);
    w = page->getEffectWindow(1);
    EXPECT_EQ(w->getBounds(), juce::Rectangle<int>(220, 160, 854, 246));
    page->closeEffectWindow(1);
    // The second text is exactly 10 characters long, the greatest length that is still not
    // restored. Both must give a centred window.
    for (const char* shortState : {"", "1 2 3 4567"})
    {
        stateSlot(1)->state->setString(shortState);
        page->showEffectWindow(1, true);
        w = page->getEffectWindow(1);
        // The centre is that of the display's user area, which leaves out the space taken by task
        // bars and menus.
        const juce::Rectangle<int> area = juce::Desktop::getInstance().getDisplays().getPrimaryDisplay()->userArea;
        EXPECT_EQ(w->getBounds(), juce::Rectangle<int>(854, 246).withCentre(area.getCentre())) << shortState;
        page->closeEffectWindow(1);
    }
}

TEST_F(EffectWindowTest, CloseButtonAndEscapeCloseAndTheWindowGoesAfterItsHandler)
{
    for (const bool byEscape : {false, true})
    {
        SCOPED_TRACE(byEscape ? "Escape" : "close button");
        page->showEffectWindow(2, true);
        // The safe pointer is needed because the window is deleted in the course of this round and
        // is tested for null afterwards.
        juce::Component::SafePointer<juce::DocumentWindow> w(page->getEffectWindow(2));
        ASSERT_NE(w, nullptr);
        if (byEscape)
        {
            // A key other than Escape must be refused, so that it stays available to others.
            EXPECT_FALSE(w->keyPressed(juce::KeyPress('a')));
            EXPECT_TRUE(w->keyPressed(juce::KeyPress(juce::KeyPress::escapeKey)));
        }
        else
            w->closeButtonPressed();
        EXPECT_FALSE(page->isEffectWindowOpen(2));
        // Closing by the user clears the open flag, unlike closeEffectWindow, which leaves it at
        // 1.
        EXPECT_EQ(stateSlot(2)->actpage->getInt(), 0);
        ASSERT_NE(w, nullptr) << "still alive while its handler runs";
        EXPECT_FALSE(w->isVisible());
        // Closing hides the window at once but leaves its deletion to the message loop. Deleting
        // it directly would destroy the object whose handler is still running.
        drainMessages();
        EXPECT_EQ(w, nullptr);
        // Eleven characters is the shortest text that the restore rule accepts, so the next
        // opening can use the stored position.
        EXPECT_GE(juce::String(stateSlot(2)->state->getStringRef()).length(), 11) << "the state was stored";
    }
    // Closed by the page's call as by the button; a window closed and reopened before its end is a new one.
    page->showEffectWindow(2, true);
    // This leaves a hidden window waiting to be deleted when the slot is opened again. Draining
    // the queue must remove that one alone and leave the new window open and visible.
    page->showEffectWindow(2, false);
    page->showEffectWindow(2, true);
    juce::DocumentWindow* reopened = page->getEffectWindow(2);
    drainMessages();
    EXPECT_EQ(page->getEffectWindow(2), reopened);
    EXPECT_TRUE(reopened->isVisible());
}

TEST_F(EffectWindowTest, MaximiseIsTheSharedPinAndRescaledWindowsAre240High)
{
    // The pin is set to a known state first, because the presses below toggle it.
    root->localprefs->winontop[0]->setInt(0);
    page->showEffectWindow(0, true);
    juce::DocumentWindow& first = *page->getEffectWindow(0);
    // The maximise button does not enlarge the window: it toggles the pin, one preference for all
    // effect windows. A window opened later reads the same preference.
    first.maximiseButtonPressed();
    EXPECT_EQ(root->localprefs->winontop[0]->getInt(), 1);
    EXPECT_TRUE(first.isAlwaysOnTop());
    EXPECT_FALSE(first.isFullScreen());
    page->showEffectWindow(3, true);
    EXPECT_TRUE(page->getEffectWindow(3)->isAlwaysOnTop()) << "a new window takes the pin";

    // The rescale sets the windows that are open to a height of 240 and keeps their width. It does
    // not alter the size of windows opened later: slot 1 still opens at 246.
    resizeFxWindows();
    EXPECT_EQ(first.getHeight(), 240);
    EXPECT_EQ(first.getWidth(), 854);
    EXPECT_EQ(page->getEffectWindow(3)->getHeight(), 240);
    page->showEffectWindow(1, true);
    EXPECT_EQ(page->getEffectWindow(1)->getHeight(), 246);
    first.maximiseButtonPressed();
    EXPECT_EQ(root->localprefs->winontop[0]->getInt(), 0);
    EXPECT_FALSE(first.isAlwaysOnTop());
}

TEST_F(EffectWindowTest, PageButtonStepsTheLayersAndTheLayerIsClampedToTheAlgorithm)
{
    setAlgorithm(0, 1); // CHAM, three pages
    page->showEffectWindow(0, true);
    // The page hands out the general content type; getLayer is asked of FxPanel, hence the cast
    // and the null check.
    auto* panel = dynamic_cast<FxPanel*>(page->getPanel(0));
    ASSERT_NE(panel, nullptr);
    // Each round checks the page shown and then clicks to the next. The last text repeats the
    // first to prove that the third page wraps round to the first.
    for (const char* text : {"1/3", "2/3", "3/3", "1/3"})
    {
        EXPECT_EQ(pageText(0), text);
        EXPECT_EQ(panel->getLayer(), fxlayer(0)->getInt());
        clickPage(0);
    }
    EXPECT_FALSE(linkShown(0));

    // ROOM on its third page switched to HALL (two pages) shows the first page.
    setAlgorithm(0, 2);
    // Sets the third page directly through the layer parameter; the button must follow a change
    // that did not come from a click.
    fxlayer(0)->setInt(2);
    pump();
    ASSERT_EQ(pageText(0), "3/3");
    setAlgorithm(0, 0);
    // The panel is fetched again because a type change under an open window replaces it. Layer 2
    // does not exist in an algorithm of two pages, and the result is layer 0, not the last valid
    // layer 1.
    panel = dynamic_cast<FxPanel*>(page->getPanel(0));
    EXPECT_EQ(fxlayer(0)->getInt(), 0);
    EXPECT_EQ(panel->getLayer(), 0);
    EXPECT_EQ(pageText(0), "1/2");

    struct Case
    {
        const char* what;
        int alg;
        bool pageVisible;
        const char* text; // page button text when visible
        bool link;
    };
    const Case cases[] = {
        {"a dual algorithm of two sides opens on side A", 24, true, "A", true},
        {"the M/S compressor is no dual: it keeps its page and has no link", 49, true, "2/2", false},
        {"a one-page dual algorithm links without a page button", 57, false, "", true},
        {"a one-page algorithm shows neither", 20, false, "", false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // Every case starts from layer 1, so the text tells whether the type change kept it. The
        // M/S compressor keeps it and shows 2/2, while a dual algorithm goes back to layer 0, its
        // side A.
        fxlayer(0)->setInt(1);
        pump();
        setAlgorithm(0, c.alg);
        EXPECT_EQ(pageShown(0), c.pageVisible);
        if (c.pageVisible)
        {
            EXPECT_EQ(pageText(0), c.text);
        }
        EXPECT_EQ(linkShown(0), c.link);
        if (fxdsp.isDual(c.alg))
        {
            EXPECT_EQ(fxlayer(0)->getInt(), 0);
        }
    }
    setAlgorithm(0, 24);
    clickPage(0);
    // A dual algorithm's two layers are its sides, so the button is labelled A and B instead of
    // with page numbers.
    EXPECT_EQ(pageText(0), "B");
    EXPECT_TRUE(right(0).isPageShown());
    clickPage(0);
    EXPECT_EQ(pageText(0), "A");
}

TEST_F(EffectWindowTest, AbLinkCopiesTheShownSideOnceAndShowsTheUnitsFlag)
{
    ScopedPreset files;
    int alg = -1;
    // Picks the first dual algorithm with two layers. One with a single page would have no page
    // button, and side B could not be brought up below.
    for (int a = 0; a < Cfxdsp::numAlgorithms && alg < 0; ++a)
        if (fxdsp.isDual(a) && ChannelEffect::getFxLayerMax(a) == 2)
            alg = a;
    ASSERT_GE(alg, 0);
    // The first half of the parameters belongs to side A and the second half to side B: parameter
    // k of A corresponds to k + h of B.
    const int h = fxdsp.numParams(alg) / 2;
    setAlgorithm(2, alg);
    page->showEffectWindow(2, true);
    Cfxunit& unit = *root->fx[2];
    // Side A is set to its lowest steps and side B to its highest, so that the copy shows in the
    // values and its direction matters.
    for (int k = 0; k < 2 * h; ++k)
        unit.par[k]->setInt(k < h ? 0 : unit.par[k]->getNumSteps() - 1);
    // Linking copies the side on show to the other one. With B in view, A has to receive B's
    // values.
    click(*right(2).getPageButton()); // side B
    pump();
    ASSERT_TRUE(right(2).isPageShown());

    iButton& link = *right(2).getLinkSwitch();
    link.triggerClick();
    // triggerClick only posts the click. The message loop has to run for a moment before the
    // handler has done its work.
    juce::MessageManager::getInstance()->runDispatchLoopUntil(20);
    pump();
    EXPECT_TRUE(unit.getAbLink());
    EXPECT_TRUE(link.getToggleState());
    for (int k = 0; k < h; ++k)
        EXPECT_EQ(unit.par[k]->getInt(), unit.par[k + h]->getInt()) << "side B copied onto A at " << k;

    link.triggerClick();
    juce::MessageManager::getInstance()->runDispatchLoopUntil(20);
    EXPECT_FALSE(unit.getAbLink()) << "a second click only unlinks";
    EXPECT_FALSE(link.getToggleState());

    // A type change clears the flag without a record; the switch shows the unit's flag, not its own last state.
    link.triggerClick();
    juce::MessageManager::getInstance()->runDispatchLoopUntil(20);
    ASSERT_TRUE(link.getToggleState());
    // Algorithm 57 is dual as well, so the switch remains visible and its state can be compared
    // with the cleared flag.
    setAlgorithm(2, 57);
    EXPECT_FALSE(unit.getAbLink());
    EXPECT_TRUE(link.isVisible());
    EXPECT_FALSE(link.getToggleState());

    // The side panel's Save writes its own unit to the file chosen; its Load reads the file back into that unit and
    // no other (through the queue, as the program loads every file).
    const juce::File file =
        juce::File::getSpecialLocation(juce::File::tempDirectory).getNonexistentChildFile("slot3", ".efx");
    corvel::test::ScriptedFileDialogs dialogs;
    // The same file answers both the Save and the Load dialog below.
    dialogs.answerWith(file);
    const std::string saved = textAt(*root, "fx/3/type");
    click(*right(2).getSaveButton());
    ASSERT_TRUE(file.existsAsFile());
    // rfind with position 0 looks only at the start of the text, so this demands that the type
    // line comes first in the file.
    EXPECT_EQ(file.loadFileAsString().toStdString().rfind("type " + saved + "\n", 0), 0u);

    // The slot gets another type before loading; otherwise the load could do nothing and still
    // pass. The types of all slots are noted, since only the third may change.
    setAlgorithm(2, 20);
    std::vector<std::string> types;
    for (int s = 1; s <= ChannelEffect::numSlots; ++s)
        types.push_back(textAt(*root, ("fx/" + std::to_string(s) + "/type").c_str()));
    ASSERT_NE(types[2], saved);
    CmessageQueue* const programQueue = ui::qmain;
    {
        // A queue of the test's own replaces the program's for the load. It lives inside this
        // block, so ui::qmain must be put back before the block ends or it would point to a
        // destroyed queue.
        CmessageQueue queue(nullptr, 1024, static_cast<int>(sizeof(sMSG)));
        ui::qmain = &queue;
        queue.startThread();
        click(*right(2).getLoadButton());
        const juce::uint32 deadline = juce::Time::getMillisecondCounter() + 10000;
        // Waits up to ten seconds while running the message loop in short steps, so that work the
        // load leaves to this thread can proceed. Sleeping here would hold that work up.
        while (!queue.isDrained() && juce::Time::getMillisecondCounter() < deadline)
            juce::MessageManager::getInstance()->runDispatchLoopUntil(2);
        EXPECT_TRUE(queue.isDrained());
        // The thread is ended before the global pointer changes and the queue is destroyed.
        queue.endThread();
        ui::qmain = programQueue;
    }
    // After the load the third slot must have its saved type again, and the other slots must match
    // the list taken before.
    types[2] = saved;
    for (int s = 1; s <= ChannelEffect::numSlots; ++s)
        EXPECT_EQ(textAt(*root, ("fx/" + std::to_string(s) + "/type").c_str()), types[static_cast<size_t>(s - 1)])
            << "fx " << s;
    EXPECT_TRUE(dialogs.messages.empty());
    file.deleteFile();
}

TEST_F(EffectWindowTest, FactoryServesEveryAlgorithmWithItsClassAndFace)
{
    // The 38 classes by the algorithms they serve.
    const std::vector<std::vector<int>> groups = {{0, 1, 2, 3, 5},
                                                  {4},
                                                  {6},
                                                  {7},
                                                  {8},
                                                  {9},
                                                  {10, 11, 27},
                                                  {12},
                                                  {13},
                                                  {14, 15, 16},
                                                  {17, 18},
                                                  {19},
                                                  {20},
                                                  {21},
                                                  {22},
                                                  {23, 24, 25, 26},
                                                  {28},
                                                  {29},
                                                  {30},
                                                  {31},
                                                  {32},
                                                  {33, 34},
                                                  {35, 36},
                                                  {37, 38},
                                                  {39},
                                                  {40},
                                                  {41},
                                                  {42, 43},
                                                  {44, 45},
                                                  {46, 47},
                                                  {48, 49, 50},
                                                  {51, 52},
                                                  {53, 54},
                                                  {55},
                                                  {56},
                                                  {57},
                                                  {58},
                                                  {59, 60}};
    // The set counts distinct classes. Comparing members within a group shows that they share a
    // class; a set of 38 shows that no two groups do.
    std::set<std::type_index> classes;
    int served = 0;
    for (const auto& group : groups)
    {
        const auto first = makeEffectContent(group.front());
        ASSERT_NE(first, nullptr);
        classes.insert(typeid(*first));
        for (int alg : group)
        {
            const auto panel = makeEffectContent(alg);
            ++served;
            // typeid on the dereferenced pointer gives the class of the object itself, not the
            // base type that the factory returns.
            EXPECT_EQ(typeid(*panel), typeid(*first)) << alg;
            auto* fx = dynamic_cast<FxPanel*>(panel.get());
            ASSERT_NE(fx, nullptr);
            // A panel without a face image returns null here, which is allowed only for algorithm
            // 8 and for 23 to 26.
            if (const char* face = fx->faceFor(alg))
                EXPECT_TRUE(corvel::getImage(face).isValid()) << face;
            else
                EXPECT_TRUE(alg == 8 || (alg >= 23 && alg <= 26)) << alg << " draws its face";
        }
    }
    EXPECT_EQ(classes.size(), 38u);
    EXPECT_EQ(served, 61);
    // Valid algorithms run from 0 to 60; the numbers just outside on either side must give no
    // panel.
    EXPECT_EQ(makeEffectContent(61), nullptr);
    EXPECT_EQ(makeEffectContent(-1), nullptr);

    // A shared class paints the face of the algorithm it is bound to.
    auto chorus = makeEffectContent(10);
    // The panel stands alone here, without a window to lay it out, so it needs a size before it
    // can be painted.
    chorus->setSize(EffectContent::panelWidth, EffectContent::panelHeight);
    for (const auto& [alg, face] :
         {std::pair{10, "Effects_Devices_Chorus_png"}, std::pair{27, "Effects_Devices_Phaser_png"}})
    {
        // The same object is bound to 10 and then to 27. The second round fails if the face of the
        // first binding is kept.
        chorus->setParams(0, 0, alg);
        const juce::Image shot = paintComponent(*chorus);
        const juce::Image image = corvel::getImage(face);
        for (const auto& [x, y] : {std::pair{30, 30}, std::pair{400, 100}, std::pair{700, 190}})
            EXPECT_EQ(argb(shot, x, y), image.getPixelAt(x, y).getARGB()) << face;
    }

    // The graphic equaliser draws its face.
    auto geq = makeEffectContent(23);
    geq->setSize(EffectContent::panelWidth, EffectContent::panelHeight);
    geq->setParams(0, 0, 23);
    const juce::Image drawn = paintComponent(*geq);
    EXPECT_EQ(argb(drawn, 0, 100), 0xffedededu) << "outline";
    EXPECT_EQ(argb(drawn, 300, 100), 0xff161718u) << "fill";

    // An algorithm outside the catalogue keeps the slot's panel; a new one replaces it.
    page->showEffectWindow(0, true);
    EffectContent* kept = page->getPanel(0);
    // The factory has nothing for 61, and the slot must not lose its working panel over it.
    page->setNewFxContent(0, 61);
    EXPECT_EQ(page->getPanel(0), kept);
    page->setNewFxContent(0, 30);
    EXPECT_NE(page->getPanel(0), kept);
}

TEST_F(EffectWindowTest, TypeChangeOfAClosedWindowKeepsThePanelAndOfAnOpenOneRebindsTheNewPanel)
{
    page->showEffectWindow(3, true);
    page->showEffectWindow(3, false);
    // The window itself is destroyed at this point, so the panel found afterwards has outlived it.
    drainMessages();
    EffectContent* panel = page->getPanel(3);
    ASSERT_NE(panel, nullptr) << "the panel outlives its window";
    // With no window open the new type is stored but the panel is not rebuilt.
    setAlgorithm(3, 41);
    EXPECT_EQ(page->getPanel(3), panel);
    EXPECT_FALSE(page->isEffectWindowOpen(3));

    page->showEffectWindow(3, true);
    setAlgorithm(3, 35);
    auto* fresh = dynamic_cast<FxPanel*>(page->getPanel(3));
    ASSERT_NE(fresh, nullptr);
    // The new panel must have been bound as well as created: it has to know both its slot and the
    // new algorithm.
    EXPECT_EQ(fresh->getSlot(), 3);
    EXPECT_EQ(fresh->getAlgorithm(), 35);
}

TEST_F(EffectWindowTest, EditorWindowScreenshotShowsSidePanelsFaceAndFrame)
{
    ScopedDefaultLook look;
    setAlgorithm(1, 36); // the dual guitar amp: two sides, A/B-Link
    page->showEffectWindow(1, true);
    juce::DocumentWindow& w = *page->getEffectWindow(1);
    juce::Component& content = *w.getContentComponent();
    // The pixel checks use a snapshot of the content alone, so their coordinates do not depend on
    // the title bar. The saved picture shows the whole window.
    const juce::Image shot = content.createComponentSnapshot(content.getLocalBounds(), true, 1.0f);
    ASSERT_TRUE(saveArtefactPng(w.createComponentSnapshot(w.getLocalBounds(), true, 1.0f), "effect-window.png"));

    EXPECT_EQ(content.getWidth(), w.getWidth() - 2) << "inside the window's border";
    EXPECT_EQ(argb(shot, 0, 100), 0xffbdbbbau) << "frame";
    EXPECT_EQ(argb(shot, 420, content.getHeight() - 3), 0xff3e3e3eu) << "fill below the panel";
    const juce::Image face = corvel::getImage("Effects_Devices_DualGuitarAmp_png");
    // Points of the face image are looked up in the content at the panel's offset, panelX and
    // panelY.
    for (const auto& [x, y] : {std::pair{40, 40}, std::pair{300, 120}, std::pair{600, 180}})
        EXPECT_EQ(argb(shot, EffectContent::panelX + x, EffectContent::panelY + y), face.getPixelAt(x, y).getARGB());
    const juce::Image link = corvel::getImage("linkOff_png");
    // The content is 852 wide, so this samples x = 852 - 46 + 4 + 18 = 828 and y = 124, which is
    // the point (18, 18) of the switch's image. The off image is expected because nothing has
    // linked the sides.
    EXPECT_EQ(argb(shot, content.getWidth() - 46 + 4 + 18, 106 + 18), link.getPixelAt(18, 18).getARGB())
        << "A/B-Link switch";
    EXPECT_EQ(pageText(1), "A");
    EXPECT_FALSE(page->getInfoBox(1, Cfxinfobox::leftKind).getTapButton()->isVisible())
        << "the guitar amp takes no taps";
}
} // namespace corvel::test
