// The fixture of the file manager's tests: a real main content component (its queue, link and `preset`) with a
// private HOME as the working directory, the file chooser and message boxes scripted, the link's questions scripted
// (Cancel unless answered), and helpers to write, read and load files and to wait until a loaded file has been
// applied (the queue applies a file one line per idle turn, after any marker queued behind it).
#pragma once

#include "app/MainComponent.h"
#include "app/app_fixture.h"
#include "link/OscCom.h"
#include "link/link_test_support.h"
#include "model/pfactory_local.h"
#include "model/pfactory_root.h"
#include "utility/file_dialogs_fixture.h"
#include "utility/preset.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace corvel::test
{
class PresetTest : public ShellTest
{
protected:
    PresetTest() : window("main", juce::Colours::black, 0, false), mc(&window)
    {
        osc_comm->setDialogs(&questions);
        EXPECT_TRUE(drainQueue());
        EXPECT_EQ(juce::File::getCurrentWorkingDirectory(), home.folder());
    }
    ~PresetTest() override { osc_comm->setDialogs(nullptr); }

    juce::File inHome(const juce::String& relative) const { return home.folder().getChildFile(relative); }

    static juce::File write(const juce::File& file, const std::string& text)
    {
        EXPECT_TRUE(file.getParentDirectory().createDirectory().wasOk());
        EXPECT_TRUE(file.replaceWithData(text.data(), text.size()));
        return file;
    }
    static std::string read(const juce::File& file) { return file.loadFileAsString().toStdString(); }

    // Runs the message loop until `done` holds; false after the time-out.
    static bool pumpUntil(const std::function<bool()>& done, int timeoutMs = 30000)
    {
        const auto deadline = juce::Time::getMillisecondCounter() + static_cast<juce::uint32>(timeoutMs);
        while (!done())
        {
            if (juce::Time::getMillisecondCounter() > deadline)
                return false;
            juce::MessageManager::getInstance()->runDispatchLoopUntil(5);
        }
        return true;
    }

    static void select(int strip) { local->chan->selidx->setInt(strip); }

    // The path of every line of a text, in order.
    static std::vector<std::string> heads(const std::string& text)
    {
        std::vector<std::string> out;
        size_t at = 0;
        while (at < text.size())
        {
            const size_t end = text.find('\n', at);
            const std::string line = text.substr(at, end == std::string::npos ? std::string::npos : end - at);
            if (!line.empty())
                out.push_back(line.substr(0, line.find(' ')));
            at = end == std::string::npos ? text.size() : end + 1;
        }
        return out;
    }

    juce::DocumentWindow window;
    MainContentComponent mc;
    ScriptedFileDialogs files;
    linktest::ScriptedDialogs questions;
};
} // namespace corvel::test
