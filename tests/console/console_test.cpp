// The console: printing and scrolling, registration, execution and quoting, keys and completion.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "console/commandline.h"
#include "console/completion.h"
#include "console/editline.h"
#include "console/keys.h"
#include "console/lifecycle.h"
#include "console/osd.h"
#include "console/symbols.h"
#include "console/textbuffer.h"
#include "tests/support/groupwriter.h"

namespace {

// Line n of the text buffer with its trailing spaces removed.
std::string bufferline(int n) {
    std::string line(textbuffer + n * textcolumns, textcolumns);
    // On an all-blank line find_last_not_of returns npos, and npos + 1 wraps to 0, so the erase
    // leaves an empty string.
    line.erase(line.find_last_not_of(' ') + 1);
    return line;
}

// Lines count .. 1, oldest first, each ended with a line feed.
std::string lastlines(int count) {
    std::string text;
    for (int n = count; n >= 1; n--) text += bufferline(n) + "\n";
    return text;
}

// Presses and releases the key of each character, so Shift, Ctrl or Caps Lock set by the caller
// apply to the whole text. Only the unshifted characters in the four rows and the space have a key
// here.
void typetext(const char *text) {
    // Key codes of the plain characters the tests type.
    for (const char *c = text; *c; c++) {
        const char *row0 = "1234567890-=", *row1 = "qwertyuiop[]", *row2 = "asdfghjkl;'`",
                   *row3 = "\\zxcvbnm,./";
        // A key's code is its row's first code plus its position in the row: 'e' is at position 2
        // of row1, so 16 + 2 = 18. 0 marks a character with no key, which the ASSERT below
        // reports.
        int code = 0;
        if (*c == ' ') code = 57;
        else if (std::strchr(row0, *c)) code = 2 + static_cast<int>(std::strchr(row0, *c) - row0);
        else if (std::strchr(row1, *c)) code = 16 + static_cast<int>(std::strchr(row1, *c) - row1);
        else if (std::strchr(row2, *c)) code = 30 + static_cast<int>(std::strchr(row2, *c) - row2);
        else if (std::strchr(row3, *c)) code = 43 + static_cast<int>(std::strchr(row3, *c) - row3);
        ASSERT_NE(code, 0) << "no key for " << *c;
        OSD_KeyEvent(code, 1);
        OSD_KeyEvent(code, 0);
    }
}

void press(int code) {
    OSD_KeyEvent(code, 1);
    OSD_KeyEvent(code, 0);
}

std::string editlinetext() { return std::string(editline, editlength); }

int countedcalls = 0;
int countcall(const CommandArgs *args) {
    countedcalls++;
    return 0;
}

std::vector<std::string> receivedarguments;
int recordarguments(const CommandArgs *args) {
    // Copied into strings so that the test can compare them after OSD_ExecuteLine has returned.
    // The command's own name is not among them.
    receivedarguments.assign(args->arguments, args->arguments + args->argumentcount);
    return 0;
}

int wrongusage(const CommandArgs *args) { return 1; }

class Console : public ::testing::Test {
protected:
    void SetUp() override {
        // Printing starts the console by itself, so it may already be running here; stopping it
        // first gives OSD_Start a fresh state for each test.
        OSD_Shutdown();
        OSD_Start();
    }
    void TearDown() override { OSD_Shutdown(); }

    // Everything the calls print into an emptied buffer, as the buffer holds it afterwards.
    template <typename Action>
    std::string printed(Action action) {
        // Emptying the buffer first leaves just the action's output. Lines from linecount - 1 down
        // to 1 come back with a line feed and the current one without, so one printed line gives
        // "text\n" and no output gives "".
        cleartextbuffer();
        action();
        return lastlines(linecount - 1) + bufferline(0);
    }
};

TEST_F(Console, PrintingStartsTheConsoleItself) {
    OSD_Shutdown();
    ASSERT_FALSE(osdstarted);
    OSD_PrintText("hello %d\n", 42);
    EXPECT_TRUE(osdstarted);
    EXPECT_EQ(bufferline(1), "hello 42");
    EXPECT_NE(findsymbol("listsymbols"), nullptr);
}

TEST_F(Console, PrintingPlacesCharactersLineByLine) {
    // 60 is the number of columns before a test changes the screen size, so this text fills a line
    // exactly. In full + "\rz" the line has already wrapped, and the carriage return goes back to
    // the start of the new line, leaving the full one intact.
    const std::string full(60, 'w');
    struct Case {
        std::string text;
        int lines;           // line count afterwards
        std::string line1;   // the line before the current one
        std::string line0;   // the current line
    };
    const Case cases[] = {
        {"abc\rX", 1, "", "Xbc"},
        {"one\ntwo", 2, "one", "two"},
        {full + "\n", 2, full, ""},       // a full line's own line feed adds no empty line
        {full + "\n\n", 3, "", ""},
        {full + "xy", 2, full, "xy"},
        {full + "\rz", 2, full, "z"},
    };
    for (const Case &c : cases) {
        OSD_Shutdown();
        OSD_PrintText("%s", c.text.c_str());
        EXPECT_EQ(linecount, c.lines) << c.text;
        EXPECT_EQ(bufferline(1), c.line1) << c.text;
        EXPECT_EQ(bufferline(0), c.line0) << c.text;
    }
}

TEST_F(Console, OutputIsCutAt1023Characters) {
    const std::string longtext(2000, 'a');
    OSD_PrintText("%s", longtext.c_str());
    // 1023 characters fill 17 lines of 60, which is 1020, and leave 3 on an eighteenth.
    EXPECT_EQ(linecount, 1 + 1023 / 60);
    EXPECT_EQ(bufferline(0), std::string(1023 % 60, 'a'));
}

TEST_F(Console, ScrollingKeepsTheNewestLinesUpToTheCapacity) {
    ASSERT_EQ(linecapacity, 273);
    for (int i = 0; i < 300; i++) OSD_PrintText("line %d\n", i);
    EXPECT_EQ(linecount, 273);
    EXPECT_EQ(bufferline(1), "line 299");
    EXPECT_EQ(bufferline(272), "line 28");
}

TEST_F(Console, LogReceivesTheTextUnchanged) {
    const std::string path = freshtestdirectory("consolelog") + "/console.txt";
    OSD_Shutdown();
    OSD_OpenLog(path.c_str());  // before the first print starts the console
    OSD_PrintText("first\r%s\n", "second");
    // Ends the log before it is read back; text printed afterwards must not reach the file. The
    // log keeps the carriage return that the text buffer would act on.
    OSD_OpenLog(nullptr);
    OSD_PrintText("not logged\n");
    std::ifstream in(path);
    std::stringstream content;
    content << in.rdbuf();
    EXPECT_EQ(content.str(), "first\rsecond\n");
}

TEST_F(Console, ScreenSizeChangeReLaysTheLines) {
    OSD_PrintText("%s\nshort\n", std::string(60, 'q').c_str());
    osdrows = 20;

    // The columns are 320 / 8 - 1 = 39 and the rows 100 / 8 - 2 = 10, with 12.5 rounded down.
    // Lines are cut to the new width, not wrapped, so there are still 3 of them.
    OSD_SetScreenSize(320, 100);  // 39 columns, 12 - 2 rows
    EXPECT_EQ(textcolumns, 39);
    EXPECT_EQ(linecapacity, 16384 / 39);
    EXPECT_EQ(bufferline(1), "short");
    EXPECT_EQ(bufferline(2), std::string(39, 'q'));
    EXPECT_EQ(linecount, 3);
    EXPECT_EQ(maxrows, 10);
    EXPECT_EQ(osdrows, 10);
    // The edit window is 4 columns narrower than the text: 39 - 4 = 35, and 60 - 4 = 56 at the
    // starting width.
    EXPECT_EQ(editwindowend, 35);

    OSD_SetScreenSize(1024, 768);  // wider again: the cut text stays cut, the rest is spaces
    EXPECT_EQ(textcolumns, 127);
    EXPECT_EQ(bufferline(2), std::string(39, 'q'));
    EXPECT_EQ(textbuffer[2 * 127 + 100], ' ');
    EXPECT_EQ(osdrows, 10);

    OSD_SetScreenSize(4, 4);  // no room for a column: one is kept
    EXPECT_EQ(textcolumns, 1);
    OSD_PrintText("ab\n");
    EXPECT_EQ(bufferline(1), "b");
}

// Registration reports to standard output and not to the console, so each message is captured
// there. A refusal returns -1 and adds no symbol.
TEST_F(Console, RegistrationRefusalsNameTheirReason) {
    int storage = 0;
    struct Case {
        bool variable;
        const char *name;
        int type;
        const char *message;
    };
    const Case cases[] = {
        {false, nullptr, 0, "OSD_RegisterFunction(): may not register a function with a null name\n"},
        {true, nullptr, 0, "OSD_RegisterFunction(): may not register a variable with a null name\n"},
        {false, "", 0, "OSD_RegisterFunction(): may not register a function with no name\n"},
        {false, "-x", 0, "OSD_RegisterFunction(): illegal character in function name \"-x\"\n"},
        {false, "9lives", 0,
         "OSD_RegisterFunction(): first character of function name \"9lives\" must not be a numeral\n"},
        {true, "bad-name", 0, "OSD_RegisterFunction(): illegal character in variable name \"bad-name\"\n"},
        {true, "kind", 2, "OSD_RegisterFunction(): unrecognised variable type for \"kind\"\n"},
        {false, "HELP", 0, "OSD_RegisterFunction(): \"HELP\" is already defined as a function\n"},
        {true, "OsdRows", 0, "OSD_RegisterFunction(): \"OsdRows\" is already defined as a variable\n"},
    };
    for (const Case &c : cases) {
        testing::internal::CaptureStdout();
        const int result = c.variable ? OSD_RegisterVariable(c.name, c.type, &storage, 0, nullptr)
                                      : OSD_RegisterFunction(c.name, 0, nullptr, countcall);
        std::fflush(stdout);
        EXPECT_EQ(testing::internal::GetCapturedStdout(), c.message);
        EXPECT_EQ(result, -1);
    }
    testing::internal::CaptureStdout();
    EXPECT_EQ(OSD_RegisterFunction("nohandler", 0, nullptr, nullptr), -1);
    EXPECT_EQ(OSD_RegisterVariable("nostorage", 0, nullptr, 0, nullptr), -1);
    // The fourth argument is the storage size for a string and the signed flag for an integer, so
    // the same 0 is refused here and accepted for an integer variable.
    EXPECT_EQ(OSD_RegisterVariable("nosize", VARIABLE_STRING, &storage, 0, nullptr), -1);
    std::fflush(stdout);
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "OSD_RegisterFunction(): may not register a null function\n"
              "OSD_RegisterFunction(): may not register a null variable\n"
              "OSD_RegisterFunction(): string variable \"nosize\" has no storage\n");
    EXPECT_EQ(findsymbol("kind"), nullptr);
    EXPECT_EQ(bufferline(0), "");  // refusals never reach the console
}

// Functions and variables share one set of names compared without regard to case, so "foo" the
// function clashes with "Foo" the variable.
TEST_F(Console, FooRefusesALaterFoo) {
    int value = 0;
    ASSERT_EQ(OSD_RegisterVariable("Foo", VARIABLE_INTEGER, &value, 1, nullptr), 0);
    testing::internal::CaptureStdout();
    EXPECT_EQ(OSD_RegisterFunction("foo", 0, nullptr, countcall), -1);
    std::fflush(stdout);
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "OSD_RegisterFunction(): \"foo\" is already defined as a variable\n");
}

TEST_F(Console, ListsymbolsSortsIgnoringCaseFunctionsFirst) {
    static int32_t a = 0, b = 0;
    OSD_RegisterFunction("Zeta", 0, nullptr, countcall);
    OSD_RegisterFunction("alpha_2", 0, nullptr, countcall);
    OSD_RegisterVariable("Beta", VARIABLE_INTEGER, &a, 0, nullptr);
    OSD_RegisterVariable("aardvark", VARIABLE_INTEGER, &b, 0, nullptr);
    // In plain character order "Zeta" would come before "alpha_2" and "Beta" before "aardvark",
    // since capitals have the lower codes. help, listsymbols and osdrows are the console's own.
    const std::string text = printed([] { OSD_ExecuteLine("LISTSYMBOLS"); });
    EXPECT_EQ(text,
              "Symbol listing\n  Functions:\n     alpha_2\n     help\n     listsymbols\n     Zeta\n"
              "\n  Variables:\n     aardvark\n     Beta\n     osdrows\n");
}

TEST_F(Console, HelpDescribesEachKindOfSymbol) {
    static char name[8] = "";
    EXPECT_EQ(printed([] { OSD_ExecuteLine("help osdrows"); }), "\"osdrows\" is an integer variable\n");
    OSD_RegisterVariable("name", VARIABLE_STRING, name, sizeof name, nullptr);
    EXPECT_EQ(printed([] { OSD_ExecuteLine("help NAME"); }), "\"name\" is a string variable\n");
    EXPECT_EQ(printed([] { OSD_ExecuteLine("help help"); }), "help: displays help on the named symbol\n");
    EXPECT_EQ(printed([] { OSD_ExecuteLine("help nothing"); }),
              "Help Error: \"nothing\" is not a defined variable or function\n");
    EXPECT_EQ(printed([] { OSD_ExecuteLine("help"); }), "help: displays help on the named symbol\n");
}

TEST_F(Console, OsdrowsAssignments) {
    maxrows = 25;
    struct Case {
        const char *line;
        int32_t stored;
    };
    // Values are held to 1..maxrows, so 0 gives 1 and 30 gives 25. "12abc" is not a whole number
    // and leaves 20; "010" is octal 8. A semicolon ends the line, so the second command in
    // "osdrows 5;osdrows 6" does not run.
    const Case cases[] = {
        {"osdrows 0", 1},      {"osdrows 30", 25},    {"osdrows 12abc", 20}, {"osdrows 0x10", 16},
        {"osdrows 010", 8},    {"osdrows", 20},       {"osdrows 5;osdrows 6", 5},
        {"osdrows \"7\"", 7},  {"osdrows 9 extra", 9},
    };
    for (const Case &c : cases) {
        osdrows = 20;
        const std::string text = printed([&] {
            maxrows = 25;
            osdrows = 20;
            EXPECT_EQ(OSD_ExecuteLine(c.line), 0);
        });
        EXPECT_EQ(osdrows, c.stored) << c.line;
        EXPECT_EQ(text, "osdrows = " + std::to_string(c.stored) + "\n") << c.line;
    }
}

TEST_F(Console, UnknownNamesAndEmptyLinesFail) {
    EXPECT_EQ(printed([] { EXPECT_EQ(OSD_ExecuteLine("Nosuch 1 2"), -1); }),
              "Error: \"Nosuch\" is not a defined variable or function\n");
    // Nothing but blanks stands before the semicolon, so there is no command to look up: the call
    // fails without a message.
    EXPECT_EQ(printed([] { EXPECT_EQ(OSD_ExecuteLine("   ;osdrows 3"), -1); }), "");
}

TEST_F(Console, FunctionsGetTheirArgumentsOrPrintHelp) {
    // 2 is a minimum, not an exact count: one argument prints the help text without calling the
    // handler, three are passed on.
    OSD_RegisterFunction("record", 2, "record a b", recordarguments);
    // Zero arguments satisfy a minimum of -4, so the handler runs and its return of 1 asks for the
    // help. A null help text gives the fixed reply checked below.
    OSD_RegisterFunction("misuse", -4, nullptr, wrongusage);

    receivedarguments.clear();
    EXPECT_EQ(printed([] { OSD_ExecuteLine("record one"); }), "record a b\n");
    EXPECT_TRUE(receivedarguments.empty());

    OSD_ExecuteLine("RECORD one \"two words\" three");
    EXPECT_EQ(receivedarguments, (std::vector<std::string>{"one", "two words", "three"}));

    EXPECT_EQ(printed([] { OSD_ExecuteLine("misuse"); }), "(no description for this function)\n");
}

TEST_F(Console, ArgumentsBeyond512AreDropped) {
    OSD_RegisterFunction("record", 0, nullptr, recordarguments);
    std::string line = "record";
    // The line grows to 2296 characters, more than the 512 the edit line holds, so it can only be
    // given to OSD_ExecuteLine directly. Arguments 0 to 511 are kept.
    for (int i = 0; i < 600; i++) line += " " + std::to_string(i);
    OSD_ExecuteLine(line.c_str());
    ASSERT_EQ(receivedarguments.size(), 512u);
    EXPECT_EQ(receivedarguments.back(), "511");
}

TEST(CommandLine, WordsAndQuoting) {
    struct Case {
        const char *line;
        std::vector<std::string> words;
    };
    // A tab does not separate words, so "bb\tc" stays whole. Inside quotes \n and \r become
    // control characters, another escaped character such as q stands for itself, and a backslash
    // at the very end is kept. A semicolon ends the line even within an unclosed quote.
    const Case cases[] = {
        {"  a  bb\tc ", {"a", "bb\tc"}},
        {"x \"a\\\"b\"", {"x", "a\"b"}},
        {"x \"line\\nfeed\\r\\q\"", {"x", "line\nfeed\rq"}},
        {"x \"two words\" y", {"x", "two words", "y"}},
        {"x \"ab\"cd", {"x", "ab", "d"}},  // the character after the closing quote is its separator
        {"x \"ab\";y", {"x", "ab"}},
        {"x \"open;y z", {"x", "open"}},
        {"x \"open end", {"x", "open end"}},
        {"x \"\" y", {"x", "", "y"}},
        {"a;b c", {"a"}},
        {"a ;b", {"a"}},
        {";a", {}},
        {"x \"tail\\", {"x", "tail\\"}},
        {"", {}},
    };
    for (const Case &c : cases) {
        std::vector<char> buffer(c.line, c.line + std::strlen(c.line) + 1);
        char *words[8];
        const int count = splitcommandline(buffer.data(), words, 8);
        EXPECT_EQ(std::vector<std::string>(words, words + count), c.words) << c.line;
    }
}

TEST(CommandLine, IntegerLiterals) {
    struct Case {
        const char *text;
        bool issigned;
        bool whole;
        int32_t value;
    };
    // Signed values that do not fit stop at INT32_MAX or INT32_MIN. Unsigned ones stop at
    // 4294967295, whose bits read as int32_t are -1. "08" fails because a leading 0 means octal,
    // which has no 8, while "017" is 1 * 8 + 7 = 15.
    const Case cases[] = {
        {"42", true, true, 42},
        {"-42", true, true, -42},
        {"+0x1F", true, true, 31},
        {"017", false, true, 15},
        {"08", true, false, 0},
        {"0x", true, false, 0},
        {"", true, false, 0},
        {"-", true, false, 0},
        {"12abc", false, false, 0},
        {"-1", false, true, -1},
        {"4294967295", false, true, -1},
        {"99999999999", true, true, INT32_MAX},
        {"-99999999999", true, true, INT32_MIN},
        {"-2147483648", true, true, INT32_MIN},
        {"99999999999", false, true, -1},
    };
    for (const Case &c : cases) {
        int32_t value = 0;
        EXPECT_EQ(parseinteger(c.text, c.issigned, &value), c.whole) << c.text;
        if (c.whole) {
            EXPECT_EQ(value, c.value) << c.text;
        }
    }
}

TEST_F(Console, IntegerVariablesValidateAndPrintByTheirSign) {
    static int32_t flag = 5, level = 0;
    OSD_RegisterVariable("flag", VARIABLE_INTEGER, &flag, 0, OSD_ValidateBoolean);
    // A validator sees the new value before it is stored and refuses it with a nonzero return; the
    // variable then keeps its old value, and the reply shows that.
    OSD_RegisterVariable("level", VARIABLE_INTEGER, &level, 1, [](void *candidate) {
        return *static_cast<int32_t *>(candidate) > 100 ? -1 : 0;
    });
    OSD_ExecuteLine("flag 7");
    EXPECT_EQ(flag, 1);
    OSD_ExecuteLine("level -3");
    EXPECT_EQ(level, -3);
    OSD_ExecuteLine("level 101");
    EXPECT_EQ(level, -3);
    EXPECT_EQ(lastlines(3), "flag = 1\nlevel = -3\nlevel = -3\n");
    OSD_ExecuteLine("flag -1");
    EXPECT_EQ(bufferline(1), "flag = 1");
    // Set directly, so no validator turns it into 1. flag was registered with 0 as its fourth
    // argument and prints unsigned, which makes -1 show as 4294967295.
    flag = -1;
    OSD_ExecuteLine("flag");
    EXPECT_EQ(bufferline(1), "flag = 4294967295");
}

TEST_F(Console, StringVariablesAreCutToTheirStorage) {
    static char word[6] = "old";
    static int refusals = 0;
    OSD_RegisterVariable("word", VARIABLE_STRING, word, sizeof word, [](void *candidate) {
        char *text = static_cast<char *>(candidate);
        if (text[0] == 'x') {
            refusals++;
            return -1;
        }
        text[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(text[0])));
        return 0;
    });
    // Six bytes hold five characters and the terminator, so "abcdefgh" is cut to "abcde", and the
    // validator raises its first letter.
    OSD_ExecuteLine("word abcdefgh");
    EXPECT_STREQ(word, "Abcde");
    OSD_ExecuteLine("word xyz");
    EXPECT_STREQ(word, "Abcde");
    EXPECT_EQ(refusals, 1);
    OSD_ExecuteLine("word");
    EXPECT_EQ(lastlines(3), "word[6] = \"Abcde\"\nword[6] = \"Abcde\"\nword[6] = \"Abcde\"\n");
}

TEST_F(Console, KeysReachTheGameOnlyWhileHidden) {
    // OSD_KeyEvent returns the code for the game to use, or 0 when the console has taken the key.
    EXPECT_EQ(OSD_KeyEvent(30, 1), 30);
    EXPECT_EQ(OSD_KeyEvent(30, 0), 30);
    EXPECT_EQ(OSD_KeyEvent(osdtogglekey, 1), 0);
    EXPECT_TRUE(osdvisible);
    EXPECT_EQ(OSD_KeyEvent(osdtogglekey, 0), 0);
    EXPECT_TRUE(osdvisible);
    for (int code : {30, 200, 42}) {
        EXPECT_EQ(OSD_KeyEvent(code, 1), 0) << code;
        EXPECT_EQ(OSD_KeyEvent(code, 0), 0) << code;
    }
    EXPECT_EQ(OSD_KeyEvent(OSDKEY_ESCAPE, 1), 0);
    EXPECT_FALSE(osdvisible);
    EXPECT_EQ(OSD_KeyEvent(OSDKEY_ESCAPE, 0), OSDKEY_ESCAPE);  // hidden again: the release is the game's
    // The toggle works on the press alone: two presses with no release between show the console
    // and hide it again.
    EXPECT_EQ(OSD_KeyEvent(osdtogglekey, 1), 0);
    EXPECT_EQ(OSD_KeyEvent(osdtogglekey, 1), 0);
    EXPECT_FALSE(osdvisible);

    OSD_Shutdown();
    EXPECT_EQ(OSD_KeyEvent(osdtogglekey, 1), osdtogglekey);  // not started: everything passes
}

TEST_F(Console, TypingWithShiftCapsAndCtrl) {
    OSD_SetVisible(1);
    typetext("ab");
    OSD_KeyEvent(OSDKEY_LEFTSHIFT, 1);
    typetext("c1");
    OSD_KeyEvent(OSDKEY_LEFTSHIFT, 0);
    press(OSDKEY_CAPSLOCK);
    typetext("d");
    OSD_KeyEvent(OSDKEY_RIGHTSHIFT, 1);
    typetext("e");  // Caps Lock and Shift cancel
    OSD_KeyEvent(OSDKEY_RIGHTSHIFT, 0);
    press(OSDKEY_CAPSLOCK);
    press(71);   // keypad 7 without Num gives nothing
    press(181);  // keypad /
    EXPECT_EQ(editlinetext(), "abC!De/");

    OSD_KeyEvent(OSDKEY_LEFTCTRL, 1);
    typetext("z");  // other characters with Ctrl are ignored
    EXPECT_EQ(editlinetext(), "abC!De/");
    OSD_KeyEvent(OSDKEY_LEFTCTRL, 0);

    OSD_Shutdown();
    OSD_Start();
    OSD_SetVisible(1);
    // 14 characters with two blanks before "three". Ctrl+W removes the word before the cursor but
    // not those blanks, leaving 9 characters; Ctrl+Right from 4 skips "two" and both blanks to
    // reach 9; Ctrl+U removes what is before the cursor.
    typetext("one two  three");
    OSD_KeyEvent(OSDKEY_LEFTCTRL, 1);
    typetext("w");
    EXPECT_EQ(editlinetext(), "one two  ");
    press(OSDKEY_LEFT);  // to the start of "two"
    EXPECT_EQ(editcursor, 4);
    press(OSDKEY_RIGHT);
    EXPECT_EQ(editcursor, 9);
    press(OSDKEY_LEFT);
    typetext("u");
    EXPECT_EQ(editlinetext(), "two  ");
    EXPECT_EQ(editcursor, 0);
    OSD_KeyEvent(OSDKEY_LEFTCTRL, 0);
}

TEST_F(Console, EditingKeys) {
    OSD_SetVisible(1);
    // The cursor goes from 4 to 2, between b and c. Backspace takes b and moves it to 1, Delete
    // takes c at the cursor, and the x typed next in overtype mode replaces d.
    typetext("abcd");
    press(OSDKEY_LEFT);
    press(OSDKEY_LEFT);
    press(OSDKEY_BACKSPACE);  // removes b
    EXPECT_EQ(editlinetext(), "acd");
    press(OSDKEY_DELETE);  // removes c
    EXPECT_EQ(editlinetext(), "ad");
    press(OSDKEY_INSERT);
    typetext("xyz");  // overtype: d replaced, then the line grows
    EXPECT_EQ(editlinetext(), "axyz");
    press(OSDKEY_BACKSPACE);  // in overtype the cursor only moves
    EXPECT_EQ(editlinetext(), "axyz");
    EXPECT_EQ(editcursor, 3);
    press(OSDKEY_HOME);
    EXPECT_EQ(editcursor, 0);
    press(OSDKEY_BACKSPACE);
    press(OSDKEY_END);
    press(OSDKEY_DELETE);  // at the end nothing to remove
    EXPECT_EQ(editlinetext(), "axyz");
    EXPECT_EQ(editcursor, 4);
}

TEST_F(Console, FullLineIgnoresTyping) {
    OSD_SetVisible(1);
    for (int i = 0; i < EDITLINELIMIT; i++) press(30);
    ASSERT_EQ(editlength, 512);
    // Typing in insert mode would lengthen the line, so a full one refuses it even at the start;
    // overtype can replace characters there but not append.
    press(OSDKEY_HOME);
    typetext("s");
    EXPECT_EQ(editlength, 512);
    EXPECT_EQ(editline[0], 'a');
    press(OSDKEY_INSERT);
    typetext("s");  // overtype within the line still writes
    EXPECT_EQ(editline[0], 's');
    press(OSDKEY_END);
    typetext("s");  // overtype at the end of a full line does not grow it
    EXPECT_EQ(editlength, 512);
    EXPECT_EQ(editcursor, 512);
    EXPECT_EQ(editline[512], 0);
    EXPECT_EQ(editwindowend, 512);
    EXPECT_EQ(editwindowstart, 512 - 56);
}

TEST_F(Console, EditWindowFollowsTheCursor) {
    OSD_SetVisible(1);
    for (int i = 0; i < 70; i++) press(30);
    EXPECT_EQ(editwindowstart, 14);
    EXPECT_EQ(editwindowend, 70);
    // The cursor ends at 70 - 60 = 10. The window stays at 14 until the cursor moves left of it,
    // then follows, so it covers 10 to 66.
    for (int i = 0; i < 60; i++) press(OSDKEY_LEFT);
    EXPECT_EQ(editwindowstart, 10);
    EXPECT_EQ(editwindowend, 66);
    press(OSDKEY_HOME);
    EXPECT_EQ(editwindowstart, 0);
    EXPECT_EQ(editwindowend, 56);
    press(OSDKEY_END);
    EXPECT_EQ(editwindowstart, 14);
    EXPECT_EQ(editwindowend, 70);
}

TEST_F(Console, HistoryBrowsing) {
    OSD_SetVisible(1);
    typetext("first");
    press(OSDKEY_ENTER);
    typetext("second");
    press(OSDKEY_PADENTER);
    press(OSDKEY_ENTER);  // an empty line is not entered
    EXPECT_EQ(historycount, 2);
    press(OSDKEY_UP);
    EXPECT_EQ(editlinetext(), "second");
    press(OSDKEY_UP);
    EXPECT_EQ(editlinetext(), "first");
    EXPECT_EQ(editcursor, 5);
    press(OSDKEY_UP);  // no older line
    EXPECT_EQ(editlinetext(), "first");
    press(OSDKEY_DOWN);
    EXPECT_EQ(editlinetext(), "second");
    press(OSDKEY_DOWN);
    EXPECT_EQ(editlinetext(), "");
    EXPECT_EQ(browseposition, -1);
    press(OSDKEY_DOWN);
    EXPECT_EQ(editlinetext(), "");
}

TEST_F(Console, PendingLinesRunInOrderAndOverflowWarns) {
    static std::string order;
    order.clear();
    OSD_RegisterFunction("note", 1, nullptr, [](const CommandArgs *args) {
        order += args->arguments[0];
        return 0;
    });
    OSD_SetVisible(1);
    const char *letters = "qwertyuiopasdfghj";
    for (int i = 0; i < 16; i++) {
        typetext("note ");
        typetext(std::string(1, letters[i]).c_str());
        press(OSDKEY_ENTER);
    }
    // Enter only queues a line; nothing runs until OSD_RunPending. Sixteen lines fill the queue,
    // and the seventeenth is refused but still cleared from the edit line.
    EXPECT_EQ(pendingcount, 16);
    EXPECT_EQ(bufferline(1), "");
    typetext("note j");
    press(OSDKEY_ENTER);
    EXPECT_EQ(std::string(textbuffer + 2 * textcolumns, textcolumns) + bufferline(1),
              "Command Buffer Warning: Failed queueing command for execution. Buffer full.");
    EXPECT_EQ(pendingcount, 16);
    EXPECT_EQ(editlength, 0);
    OSD_RunPending();
    EXPECT_EQ(order, "qwertyuiopasdfgh");  // the refused line neither runs nor pushes one out
    EXPECT_EQ(pendingcount, 0);
    OSD_RunPending();
    EXPECT_EQ(order, "qwertyuiopasdfgh");
}

TEST_F(Console, ScrollKeys) {
    OSD_SetVisible(1);
    OSD_KeyEvent(OSDKEY_LEFTCTRL, 1);
    press(OSDKEY_HOME);
    EXPECT_EQ(scrollback, 0);  // nothing printed: nothing to scroll to
    OSD_KeyEvent(OSDKEY_LEFTCTRL, 0);
    for (int i = 0; i < 5; i++) OSD_PrintText("%d\n", i);
    for (int i = 0; i < 10; i++) press(OSDKEY_PAGEUP);
    // Five printed lines and the empty current one make linecount 6, and scrolling stops at
    // linecount - 1, so ten presses give 5.
    EXPECT_EQ(scrollback, 5);  // the oldest line at the bottom
    press(OSDKEY_PAGEDOWN);
    EXPECT_EQ(scrollback, 4);
    OSD_KeyEvent(OSDKEY_LEFTCTRL, 1);
    press(OSDKEY_END);
    EXPECT_EQ(scrollback, 0);
    press(OSDKEY_HOME);
    EXPECT_EQ(scrollback, 5);
}

TEST_F(Console, TabCyclesThroughMatchingNames) {
    OSD_RegisterFunction("hexdump", 0, nullptr, countcall);
    OSD_RegisterFunction("Heap", 0, nullptr, countcall);
    OSD_SetVisible(1);
    typetext("x he");
    // The matches come in order without regard to case and start over after the last. The
    // completed word takes the spelling of the registered name, so "he" becomes "Heap".
    const char *offered[] = {"x Heap", "x help", "x hexdump", "x Heap"};
    for (const char *expected : offered) {
        press(OSDKEY_TAB);
        EXPECT_EQ(editlinetext(), expected);
        EXPECT_EQ(editcursor, editlength);
    }
    typetext("z");  // any other key ends the round: the next Tab starts from "Heapz"
    press(OSDKEY_TAB);
    EXPECT_EQ(editlinetext(), "x Heapz");

    OSD_Shutdown();
    OSD_Start();
    OSD_SetVisible(1);
    typetext("he");
    press(OSDKEY_TAB);
    EXPECT_EQ(editlinetext(), "help");
    press(OSDKEY_TAB);
    EXPECT_EQ(editlinetext(), "help");  // the only match offers itself again
    press(OSDKEY_BACKSPACE);
    press(OSDKEY_BACKSPACE);
    press(OSDKEY_BACKSPACE);
    press(OSDKEY_BACKSPACE);
    press(OSDKEY_TAB);  // an empty word completes nothing
    EXPECT_EQ(editlinetext(), "");
}

std::vector<std::string> drawn;  // what the recording hooks were asked to draw

TEST_F(Console, OverlayDrawsTheNewestLineAtTheBottom) {
    drawn.clear();
    osdhooks.drawtext = [](int column, int row, const char *text, int length) {
        std::string line(text, length);
        line.erase(line.find_last_not_of(' ') + 1);
        drawn.push_back("text " + std::to_string(column) + "," + std::to_string(row) + " " + line);
    };
    osdhooks.drawcharacter = [](int column, int row, char character) {
        drawn.push_back("char " + std::to_string(column) + "," + std::to_string(row) + " " + character);
    };
    osdhooks.drawcursor = [](int column, int row, int overtypeflag, int32_t time) {
        drawn.push_back("cursor " + std::to_string(column) + "," + std::to_string(row) + " " +
                        std::to_string(overtypeflag) + " " + std::to_string(time));
    };
    osdhooks.clearbackground = [](int columns, int rows) {
        drawn.push_back("clear " + std::to_string(columns) + "," + std::to_string(rows));
    };
    osdhooks.time = [] { return int32_t{77}; };

    OSD_PrintText("one\ntwo\nthree\n");
    // Three text rows are drawn, 0 to 2, and the edit line goes in row 3. The empty current line
    // sits in row 2, "three" and "two" above it, and "one" falls off the top.
    osdrows = 3;
    OSD_DrawOverlay();
    EXPECT_TRUE(drawn.empty());  // hidden

    OSD_SetVisible(1);
    typetext("ab");
    press(OSDKEY_CAPSLOCK);
    OSD_KeyEvent(OSDKEY_LEFTSHIFT, 1);
    OSD_DrawOverlay();
    // C and H mark Caps Lock on and Shift held, the prompt is in column 2 and the text starts in
    // column 3, so a cursor after two characters stands in column 5.
    const std::vector<std::string> expected = {
        "clear 60,4",     "text 0,2 ",  "text 0,1 three", "text 0,0 two", "char 2,3 >",
        "char 0,3 C",     "char 1,3 H", "char 3,3 a",     "char 4,3 b",   "cursor 5,3 0 77",
    };
    EXPECT_EQ(drawn, expected);

    drawn.clear();
    press(OSDKEY_PAGEUP);
    press(OSDKEY_PAGEUP);
    press(OSDKEY_PAGEUP);
    OSD_DrawOverlay();  // scrolled back as far as it goes: the oldest line alone, at the bottom
    EXPECT_EQ(drawn[1], "text 0,2 one");
    // The prompt follows straight after the one text row: rows with no line to show are not drawn.
    EXPECT_EQ(drawn[2], "char 2,3 >");
}

}  // namespace
