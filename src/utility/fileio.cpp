// Reading and writing the scene, preset and routing files, and the framework's file chooser and alert boxes behind
// the file manager's dialog seam.
#include "utility/fileio.h"

#include "model/logic.h"
#include "model/pfactory_root.h"
#include "model/routingfilter.h"

#include <cstring>
#include <vector>

namespace
{
// Holds no state, so the one static instance below can serve every caller. Both calls block until
// the user answers, which lets chooseFile return its result directly.
class FrameworkFileDialogs : public Cfiledialogs
{
public:
    juce::File chooseFile(Tchoice choice, const juce::String& title, const juce::File& start,
                          const juce::String& filter) override
    {
        juce::FileChooser chooser(title, start, filter, false);
        const bool chosen =
            choice == Tchoice::save ? chooser.browseForFileToSave(false) : chooser.browseForFileToOpen();
        // The result is read only after a confirmed choice. Cancel becomes the default File, which
        // saveFile refuses.
        return chosen ? chooser.getResult() : juce::File();
    }

    void showMessage(juce::MessageBoxIconType icon, const juce::String& title, const juce::String& message,
                     const juce::String& button) override
    {
        juce::AlertWindow::showMessageBox(icon, title, message, button);
    }
};

FrameworkFileDialogs frameworkDialogs;
// Not owned: an installed object must stay alive until setFileDialogs is called with null or a
// replacement.
Cfiledialogs* installedDialogs = nullptr;

// A new[] copy of the bytes with `extra` zero bytes after them, for a block that owns its text.
char* ownedCopy(const juce::MemoryBlock& data, int extra)
{
    const size_t size = data.getSize();
    char* text = new char[size + static_cast<size_t>(extra)]();
    // An empty block may have no data pointer, and memcpy must not be given null even for zero
    // bytes.
    if (size > 0)
        std::memcpy(text, data.getData(), size);
    return text;
}
} // namespace

Cfiledialogs& fileDialogs()
{
    return installedDialogs != nullptr ? *installedDialogs : frameworkDialogs;
}

void setFileDialogs(Cfiledialogs* dialogs)
{
    installedDialogs = dialogs;
}

bool Cfileio::readWhole(const juce::File& file, juce::MemoryBlock& data)
{
    // The size is tested before loading, so an oversized file is never pulled into memory. Exactly
    // 1048576 bytes still passes; one more is refused.
    if (!file.existsAsFile() || file.getSize() > maxSceneBytes)
        return false;
    // Checked again because the file may have grown since the first test. The limit also keeps the
    // callers' casts of the size to int from overflowing.
    return file.loadFileAsData(data) && data.getSize() <= static_cast<size_t>(maxSceneBytes);
}

bool Cfileio::loadPresetFile(const juce::File& file, Cnode* node)
{
    juce::MemoryBlock data;
    if (node == nullptr || !readWhole(file, data))
        return false;
    const int length = static_cast<int>(data.getSize());
    // The copy has no terminating zero, so the length alone marks its end. The block takes
    // ownership of it; do not delete it here.
    return node->enqueueUpdateBlock(ownedCopy(data, 0), length, Tblocktext::owned, Ttextsource::outside);
}

bool Cfileio::loadSceneFile(const juce::File& file)
{
    return loadPresetFile(file, root);
}

bool Cfileio::loadRoutingFile(const juce::File& file)
{
    juce::MemoryBlock data;
    if (root == nullptr || !readWhole(file, data))
        return false;
    char* text = ownedCopy(data, 2);
    // The filter shortens the text in place and is not told of the two zero bytes after it.
    // Sources it has already applied are not undone here if queueing then fails.
    const int kept = routingPresetFilter(text, static_cast<int>(data.getSize()));
    return root->enqueueUpdateBlock(text, kept, Tblocktext::owned, Ttextsource::outside);
}

bool Cfileio::loadScene2settings(const char* path)
{
    // A relative path would be resolved against the working directory, so it is refused.
    if (path == nullptr || !juce::File::isAbsolutePath(path))
        return false;
    return loadSceneFile(juce::File(path));
}

bool Cfileio::saveFile(const juce::File& file, const char* text, int length)
{
    // Null text is accepted with length 0 and writes an empty file.
    if (length < 0 || (text == nullptr && length > 0) || file == juce::File())
        return false;
    return replaceWhole(file, text != nullptr ? text : "", length);
}

bool Cfileio::saveNode2File(const juce::File& file, Cnode* node, int prefix)
{
    if (node == nullptr)
        return false;
    std::vector<char> buffer(static_cast<size_t>(dumpBufferSize));
    bool complete = false;
    const int length = node->getAllParams(buffer.data(), 0, prefix, dumpBufferSize, &complete);
    // `complete` is tested first, so a truncated dump never reaches saveFile and the existing file
    // stays untouched.
    return complete && saveFile(file, buffer.data(), length);
}

void Cfileio::showNoDataMessage()
{
    fileDialogs().showMessage(juce::MessageBoxIconType::InfoIcon, TRANS("Sorry, preset has no data!"), "", TRANS("Ok"));
}

void Cfileio::showError(bool)
{
    fileDialogs().showMessage(juce::MessageBoxIconType::WarningIcon, TRANS("FILE I/O ERROR!"), "", TRANS("Ok"));
}
