// Scripted answers for the file manager's dialogs: installed for its lifetime, it records every file chooser and
// message box the file manager opens and answers each chooser through `answer` (Cancel unless set), so no real
// chooser or alert box ever opens in a test.
#pragma once

#include "utility/fileio.h"

#include <functional>
#include <vector>

namespace corvel::test
{
class ScriptedFileDialogs : public Cfiledialogs
{
public:
    struct sRequest
    {
        Tchoice choice;
        juce::String title;
        juce::File start;
        juce::String filter;
    };
    struct sMessage
    {
        juce::MessageBoxIconType icon;
        juce::String title;
        juce::String message;
        juce::String button;
    };

    ScriptedFileDialogs() { setFileDialogs(this); }
    ~ScriptedFileDialogs() override { setFileDialogs(nullptr); }
    ScriptedFileDialogs(const ScriptedFileDialogs&) = delete;
    ScriptedFileDialogs& operator=(const ScriptedFileDialogs&) = delete;

    // Every chooser is answered with `file`.
    void answerWith(const juce::File& file)
    {
        answer = [file](const sRequest&) { return file; };
    }

    juce::File chooseFile(Tchoice choice, const juce::String& title, const juce::File& start,
                          const juce::String& filter) override
    {
        requests.push_back({choice, title, start, filter});
        return answer ? answer(requests.back()) : juce::File();
    }

    void showMessage(juce::MessageBoxIconType icon, const juce::String& title, const juce::String& message,
                     const juce::String& button) override
    {
        messages.push_back({icon, title, message, button});
    }

    std::function<juce::File(const sRequest&)> answer;
    std::vector<sRequest> requests;
    std::vector<sMessage> messages;
};
} // namespace corvel::test
