// The script tokenizer: words, numbers, strings, comments, line counting and the symbol table.
#include "definitions/tokenizer.h"

#include <gtest/gtest.h>

#include <string>

#include "definitions/symbols.h"
#include "tests/support/colourfiles.h"

namespace {

// Writes short scripts to a real file, opens them with tokopen and reads them back piece by piece,
// checking results, values and the line counter. Each read goes on where the last one stopped, so
// the calls in a test follow the order of its text. The readers of text give null at the end; the
// numeric ones give 0 for success, -1 at the end and -2 for a word they cannot use. The symbol
// table is global, so it is cleared between tests.
class Tokenizer : public ::testing::Test {
protected:
    void TearDown() override {
        tokclose(script);
        symclear();
    }
    ScriptRec *load(const std::string &text) {
        EXPECT_TRUE(directory.write("script.def", std::vector<uint8_t>(text.begin(), text.end())));
        // The first load of a test passes null here, so tokclose has to accept it.
        tokclose(script);
        script = tokopen("script.def");
        EXPECT_NE(script, nullptr);
        return script;
    }
    WorkingDirectory directory{"tokenizer"};
    ScriptRec *script = nullptr;
};

TEST_F(Tokenizer, EmptyAndMissingFiles) {
    EXPECT_EQ(tokopen("absent.def"), nullptr);
    load("");
    int32_t value;
    double real;
    EXPECT_EQ(tokword(script), nullptr);
    EXPECT_EQ(tokstring(script), nullptr);
    EXPECT_EQ(tokint(script, &value), -1);
    EXPECT_EQ(tokdouble(script, &real), -1);
    EXPECT_EQ(toknumorsym(script, &value), -1);
    EXPECT_STREQ(script->filename, "script.def");
}

TEST_F(Tokenizer, WordsSkipCommentsAndCountLines) {
    // A slash opens a comment only before another slash or a star, so three/four and /x are plain
    // words. Inside a block comment a lone star or slash does not end it.
    load("one // a comment\n/* a * block / comment\nover lines */ two\r\n\tthree/four /x");
    EXPECT_STREQ(tokword(script), "one");
    EXPECT_STREQ(tokword(script), "two");
    EXPECT_EQ(script->line, 2);  // the carriage return ended the word; its line feed is still ahead
    EXPECT_STREQ(tokword(script), "three/four");
    EXPECT_STREQ(tokword(script), "/x");  // the last word needs no blank after it
    EXPECT_EQ(tokword(script), nullptr);
    load("/* never closed\n\n");
    EXPECT_EQ(tokword(script), nullptr);
    // The open comment swallows the rest of the file, yet its two line feeds are counted.
    EXPECT_EQ(script->line, 2);
}

TEST_F(Tokenizer, IntegersFollowCNotationAndSkipBadWords) {
    load("0x1F 010 -12 12abc 7 +3 0x 99999999999");
    // 0x1F is 16 + 15 = 31, and the leading zero makes 010 octal, which is 8.
    const int32_t expected[] = {31, 8, -12};
    int32_t value = 0;
    for (int32_t want : expected) {
        ASSERT_EQ(tokint(script, &value), 0);
        EXPECT_EQ(value, want);
    }
    EXPECT_EQ(tokint(script, &value), -2);
    ASSERT_EQ(tokint(script, &value), 0);  // the read after 12abc starts after it
    EXPECT_EQ(value, 7);
    ASSERT_EQ(tokint(script, &value), 0);
    EXPECT_EQ(value, 3);
    // The prefix 0x without digits is not a number.
    EXPECT_EQ(tokint(script, &value), -2);
    EXPECT_EQ(tokint(script, &value), 0);  // too large: wraps, but is a number
    EXPECT_EQ(tokint(script, &value), -1);

    load("2.5 -1e3 x1.0 4");
    double real = 0;
    ASSERT_EQ(tokdouble(script, &real), 0);
    EXPECT_EQ(real, 2.5);
    ASSERT_EQ(tokdouble(script, &real), 0);
    EXPECT_EQ(real, -1000.0);
    EXPECT_EQ(tokdouble(script, &real), -2);
    ASSERT_EQ(tokdouble(script, &real), 0);
    EXPECT_EQ(real, 4.0);
}

TEST_F(Tokenizer, StringsQuotedOrBareWithEscapes) {
    // A backslash keeps the blank in a bare string, so bare and word form one. Within quotes it
    // lets a quote or a backslash stand for itself, and a real line feed is both kept and counted.
    load("\"a quoted\nstring\" bare\\ word \"with \\\"quotes\\\" and \\\\\" last");
    EXPECT_STREQ(tokstring(script), "a quoted\nstring");
    EXPECT_EQ(script->line, 1);
    EXPECT_STREQ(tokstring(script), "bare word");
    EXPECT_STREQ(tokstring(script), "with \"quotes\" and \\");
    EXPECT_STREQ(tokstring(script), "last");
    EXPECT_EQ(tokstring(script), nullptr);
    load("\"runs to the end");
    EXPECT_STREQ(tokstring(script), "runs to the end");
}

TEST_F(Tokenizer, NumbersOrSymbolsTakeOnlyDecimalNumbersDirectly) {
    EXPECT_EQ(symdefine("Tile", 77), 1);
    // A symbol may look like a hexadecimal number: the read below gives its value 5, not 16.
    EXPECT_EQ(symdefine("0x10", 5), 1);
    EXPECT_EQ(symdefine("TILE", 1), -1);
    load("TILE 0x10 -42 unknown");
    int32_t value = 0;
    ASSERT_EQ(toknumorsym(script, &value), 0);
    EXPECT_EQ(value, 77);
    ASSERT_EQ(toknumorsym(script, &value), 0);
    EXPECT_EQ(value, 5);
    ASSERT_EQ(toknumorsym(script, &value), 0);
    EXPECT_EQ(value, -42);
    EXPECT_EQ(toknumorsym(script, &value), -2);
}

TEST(Symbols, StoreGrowsByDoublingAndClears) {
    symclear();
    const std::string longname(300, 'n');
    EXPECT_EQ(symdefine(longname.c_str(), 1), 1);
    // 300 characters do not fit into 256, so 512 is the first power of two that holds the name.
    EXPECT_EQ(symbolstoresize, 512);
    for (int i = 0; i < 200; i++) EXPECT_EQ(symdefine(("name" + std::to_string(i)).c_str(), i), 1);
    int32_t value = 0;
    ASSERT_EQ(symlookup("NAME150", &value), 1);
    EXPECT_EQ(value, 150);
    // A positive number ANDed with the number below it gives 0 only for a power of two, which
    // doubling preserves.
    EXPECT_EQ(symbolstoresize & (symbolstoresize - 1), 0);
    symclear();
    EXPECT_EQ(symlookup("name150", &value), 0);
}

}  // namespace
