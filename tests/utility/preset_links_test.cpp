// Saves onto links and onto files the user has set up: a chain of links with relative targets (one through a linked
// folder) writes the file at its end and leaves every link; a dangling link writes its target only where its folder
// is; a loop, a FIFO, a device and a target in a folder that cannot be written are refused with the I/O error box;
// a target on another filesystem is replaced there; a 0600 file stays 0600 in its group.
#include "utility/preset_fixture.h"

#include <gtest/gtest.h>

#include <functional>

#include <sys/stat.h>
#include <unistd.h>

namespace
{
using corvel::test::PresetTest;
using Message = corvel::test::ScriptedFileDialogs::sMessage;

void makeLink(const juce::File& link, const std::string& target)
{
    ASSERT_TRUE(link.getParentDirectory().createDirectory().wasOk());
    ASSERT_EQ(::symlink(target.c_str(), link.getFullPathName().toRawUTF8()), 0) << link.getFullPathName();
}

// The target a link names, as written; empty for anything that is not a link.
std::string linkText(const juce::File& link)
{
    char text[4096];
    const ssize_t n = ::readlink(link.getFullPathName().toRawUTF8(), text, sizeof(text));
    return n > 0 ? std::string(text, static_cast<size_t>(n)) : std::string();
}

struct stat statOf(const juce::File& file)
{
    struct stat info = {};
    EXPECT_EQ(::lstat(file.getFullPathName().toRawUTF8(), &info), 0) << file.getFullPathName();
    return info;
}

// The temporary files a save left in a folder.
int temporaryFilesIn(const juce::File& folder)
{
    return folder.findChildFiles(juce::File::findFiles, false, ".*_temp*", juce::File::FollowSymlinks::no).size();
}

bool isSceneText(const std::string& text)
{
    return text.find("\n/ch/01/config ") != std::string::npos;
}

class PresetLinkTest : public PresetTest
{
protected:
    PresetLinkTest()
    {
        questions.answer = [](const linktest::sAsked&) { return 0; };
    }

    // Saves a scene onto `chosen`; true when the I/O error box was shown.
    bool saveSceneFailed(const juce::File& chosen)
    {
        files.answerWith(chosen);
        files.messages.clear();
        preset->saveScene("");
        for (const Message& m : files.messages)
            if (m.title == "FILE I/O ERROR!")
                return true;
        return false;
    }
};

TEST_F(PresetLinkTest, AChainOfLinksWritesTheFileAtItsEndAndKeepsEveryLink)
{
    // show.scn -> sub/b.scn, where sub is a link to store/inner; b.scn -> ../show.scn, which from the folder the link
    // really lies in is store/show.scn, not show.scn beside the first link.
    const juce::File real = write(inHome("store/show.scn"), "old");
    ASSERT_EQ(::chmod(real.getFullPathName().toRawUTF8(), 0640), 0);
    ASSERT_TRUE(inHome("store/inner").createDirectory().wasOk());
    makeLink(inHome("sub"), "store/inner");
    makeLink(inHome("store/inner/b.scn"), "../show.scn");
    makeLink(inHome("show.scn"), "sub/b.scn");

    EXPECT_FALSE(saveSceneFailed(inHome("show.scn")));
    ASSERT_EQ(questions.asked.size(), 1u) << "the file the chain names exists";
    EXPECT_TRUE(isSceneText(read(real)));
    EXPECT_EQ(linkText(inHome("show.scn")), "sub/b.scn");
    EXPECT_EQ(linkText(inHome("store/inner/b.scn")), "../show.scn");
    EXPECT_EQ(statOf(real).st_mode & 07777, 0640u);
    EXPECT_EQ(temporaryFilesIn(inHome("store")) + temporaryFilesIn(home.folder()), 0);

    // An absolute link into a folder of its own, loaded as well as saved through.
    makeLink(inHome("links/abs.scn"), real.getFullPathName().toStdString());
    EXPECT_FALSE(saveSceneFailed(inHome("links/abs.scn")));
    EXPECT_EQ(linkText(inHome("links/abs.scn")), real.getFullPathName().toStdString());
    EXPECT_TRUE(isSceneText(read(real)));
    EXPECT_EQ(temporaryFilesIn(inHome("links")), 0);
}

TEST_F(PresetLinkTest, ADanglingLinkWritesItsTargetOnlyWhereTheTargetsFolderIs)
{
    ASSERT_TRUE(inHome("shows").createDirectory().wasOk());
    makeLink(inHome("new.scn"), "shows/first.scn");
    EXPECT_FALSE(saveSceneFailed(inHome("new.scn")));
    EXPECT_TRUE(questions.asked.empty()) << "nothing is there yet";
    EXPECT_EQ(linkText(inHome("new.scn")), "shows/first.scn");
    EXPECT_TRUE(isSceneText(read(inHome("shows/first.scn"))));

    makeLink(inHome("lost.scn"), "gone/deeper/x.scn");
    EXPECT_TRUE(saveSceneFailed(inHome("lost.scn")));
    EXPECT_EQ(linkText(inHome("lost.scn")), "gone/deeper/x.scn");
    EXPECT_FALSE(inHome("gone").exists()) << "no folder is made along a link's target";
    EXPECT_EQ(temporaryFilesIn(home.folder()), 0);
}

TEST_F(PresetLinkTest, ALoopANonRegularTargetAndAFolderThatCannotBeWrittenAreRefused)
{
    const juce::File fifo = inHome("pipe.scn");
    ASSERT_EQ(::mkfifo(fifo.getFullPathName().toRawUTF8(), 0644), 0);
    makeLink(inHome("loop1.scn"), "loop2.scn");
    makeLink(inHome("loop2.scn"), "loop1.scn");
    makeLink(inHome("null.scn"), "/dev/null");
    // A regular file in a folder where no file can be made, not even by the superuser.
    struct stat version = {};
    const bool procAtHand = ::stat("/proc/version", &version) == 0 && S_ISREG(version.st_mode);
    if (procAtHand)
        makeLink(inHome("proc.scn"), "/proc/version");

    struct Case
    {
        const char* chosen;
        const char* link; // what the chosen name must still point to; empty for no link
    };
    const Case cases[] = {
        {"loop1.scn", "loop2.scn"},
        {"pipe.scn", ""},
        {"null.scn", "/dev/null"},
        {"proc.scn", "/proc/version"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.chosen);
        if (!procAtHand && std::string(c.chosen) == "proc.scn")
            continue;
        EXPECT_TRUE(saveSceneFailed(inHome(c.chosen)));
        EXPECT_EQ(linkText(inHome(c.chosen)), c.link);
    }
    EXPECT_EQ(linkText(inHome("loop2.scn")), "loop1.scn");
    EXPECT_TRUE(S_ISFIFO(statOf(fifo).st_mode));
    EXPECT_EQ(temporaryFilesIn(home.folder()), 0);
}

TEST_F(PresetLinkTest, APrivateFileStaysPrivateInItsGroupAndAnotherFilesystemIsWrittenInPlace)
{
    const juce::File mine = write(inHome("private.scn"), "old");
    ASSERT_EQ(::chmod(mine.getFullPathName().toRawUTF8(), 0600), 0);
    // Another group the file may be given: any one for the superuser, else a supplementary group of the user.
    gid_t other = ::getegid();
    if (::geteuid() == 0)
        other = ::getegid() + 4242;
    else
    {
        gid_t groups[64];
        const int n = ::getgroups(64, groups);
        for (int k = 0; k < n; ++k)
            if (groups[k] != ::getegid())
                other = groups[k];
    }
    ASSERT_EQ(::chown(mine.getFullPathName().toRawUTF8(), static_cast<uid_t>(-1), other), 0);
    ASSERT_EQ(statOf(mine).st_mode & 07777, 0600u) << "a change of group keeps the bits";
    RecordProperty("other_group_tested", other != ::getegid() ? 1 : 0);

    EXPECT_FALSE(saveSceneFailed(mine));
    EXPECT_TRUE(isSceneText(read(mine)));
    EXPECT_EQ(statOf(mine).st_mode & 07777, 0600u);
    EXPECT_EQ(statOf(mine).st_gid, other);

    // A link into a tmpfs: the temporary file goes there, so the rename never crosses filesystems.
    const juce::File shm("/dev/shm");
    if (!shm.isDirectory())
        return;
    const juce::File folder = shm.getNonexistentChildFile("corvel-links", "", false);
    ASSERT_TRUE(folder.createDirectory().wasOk());
    const juce::File usb = write(folder.getChildFile("usb.scn"), "old");
    ASSERT_EQ(::chmod(usb.getFullPathName().toRawUTF8(), 0604), 0);
    makeLink(inHome("usb.scn"), usb.getFullPathName().toStdString());
    RecordProperty("other_filesystem", statOf(usb).st_dev != statOf(home.folder()).st_dev ? 1 : 0);
    EXPECT_FALSE(saveSceneFailed(inHome("usb.scn")));
    EXPECT_TRUE(isSceneText(read(usb)));
    EXPECT_EQ(linkText(inHome("usb.scn")), usb.getFullPathName().toStdString());
    EXPECT_EQ(statOf(usb).st_mode & 07777, 0604u);
    EXPECT_EQ(temporaryFilesIn(folder) + temporaryFilesIn(home.folder()), 0);
    EXPECT_TRUE(folder.deleteRecursively());
}

// A channel preset goes through the same writer.
TEST_F(PresetLinkTest, AChannelPresetSavedOntoALinkWritesItsTarget)
{
    const juce::File real = write(inHome("presets/kick.chn"), "old");
    makeLink(inHome("kick.chn"), "presets/kick.chn");
    select(0);
    files.answerWith(inHome("kick.chn"));
    preset->savePreset(3, "Save gate preset...");
    EXPECT_EQ(read(real).rfind("/gate ", 0), 0u) << read(real);
    EXPECT_EQ(linkText(inHome("kick.chn")), "presets/kick.chn");
    EXPECT_TRUE(files.messages.empty());
}
} // namespace
