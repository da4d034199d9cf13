// Start-up messages: the list's "\r" and "\n" rules, its limits, and the start-up window's picture.
#include <gtest/gtest.h>

#include <SDL.h>

#include <string>

#include "system/startup.h"
#include "tests/support/logcapture.h"

namespace {

// The list is global and outlives each test. The count and the open-line flag go back together,
// because the flag speaks of the last entry counted.
void clearlist() {
    messagecount = 0;
    messagelineopen = false;
}

TEST(StartupMessages, PiecesGrowOneEntryAndNewlinesEndIt) {
    clearlist();
    appendmessage("Loading tiles");
    appendmessage("...");
    EXPECT_EQ(messagecount, 1);
    EXPECT_STREQ(messagelist[0], "Loading tiles...");
    // The newline inside the piece ends entry 0, and the text after it opens entry 1.
    appendmessage(" done\nNext");
    EXPECT_EQ(messagecount, 2);
    EXPECT_STREQ(messagelist[0], "Loading tiles... done");
    EXPECT_STREQ(messagelist[1], "Next");
    // "40%" replaces "Next" and "100%" then replaces "40%", so the count stays at 2. The closing
    // newline ends that entry.
    appendmessage("\r40%");
    appendmessage("\r100%\n");
    EXPECT_EQ(messagecount, 2);
    EXPECT_STREQ(messagelist[1], "100%") << "a carriage return restarts the line";
    // No line is open here, so the two newlines add two empty entries and the count goes from 2 to
    // 4.
    appendmessage("\n\n");
    EXPECT_EQ(messagecount, 4) << "each newline on its own is an empty entry";
    EXPECT_STREQ(messagelist[3], "");
}

TEST(StartupMessages, LongLinesAreCutAndOldEntriesDropped) {
    clearlist();
    // The piece is 200 characters too long. The entry keeps exactly MESSAGELINELIMIT of them, not
    // counting the terminator.
    std::string longline(MESSAGELINELIMIT + 200, 'x');
    appendmessage(longline.c_str());
    appendmessage("\n");
    EXPECT_EQ(std::string(messagelist[0]).size(), static_cast<size_t>(MESSAGELINELIMIT));
    clearlist();
    // The entries are numbered from 0 to MESSAGELISTLIMIT + 2. Three too many are added, so 0, 1
    // and 2 fall out at the front.
    for (int i = 0; i < MESSAGELISTLIMIT + 3; i++) appendmessage((std::to_string(i) + "\n").c_str());
    EXPECT_EQ(messagecount, MESSAGELISTLIMIT);
    EXPECT_STREQ(messagelist[0], "3");
    EXPECT_EQ(std::string(messagelist[MESSAGELISTLIMIT - 1]), std::to_string(MESSAGELISTLIMIT + 2));
}

TEST(StartupWindow, ShowsTheHeadingAndFollowsTheList) {
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
    ASSERT_EQ(openstartupwindow("Starting Halvoric..."), 0) << SDL_GetError();
    startlogcapture();
    reportmessage("Initializing SDL system interface\n");
    for (int i = 0; i < 30; i++) reportmessage("Adding mode %dx%d (8-bit windowed)\n", 320 + 8 * i, 200);
    reportmessage("Loading tiles...");
    std::string log = finishlogcapture();
    // 552 is the width of the last mode reported: 320 + 8 * 29.
    EXPECT_NE(log.find("Adding mode 552x200 (8-bit windowed)\n"), std::string::npos) << "messages reach the log";
    // One heading message, 30 modes and one open line make 32. The list is not cleared in this
    // test, so opening the window has to start it empty.
    EXPECT_EQ(messagecount, 32);
    EXPECT_STREQ(messagelist[31], "Loading tiles...");

    // The picture is kept for a person to look at.
    SDL_Surface* surface = SDL_GetWindowSurface(startupwindow);
    ASSERT_NE(surface, nullptr);
    std::string path = makescratchdirectory("startupwindow") + "/startup.bmp";
    // The surface belongs to the window and is gone with it, so the picture is saved before the
    // window closes.
    EXPECT_EQ(SDL_SaveBMP(surface, path.c_str()), 0);
    closestartupwindow();
    EXPECT_FALSE(startupwindowopen);
    reportmessage("after the window\n");
    EXPECT_EQ(messagecount, 32) << "once the window is gone messages reach only the console";
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

}  // namespace
