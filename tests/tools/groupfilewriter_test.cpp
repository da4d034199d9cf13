// The group file writer, read back through the engine's group layer.
#include <gtest/gtest.h>

#include <string>

#include "resources/groupfiles.h"
#include "tests/support/groupwriter.h"
#include "tools/builder/groupfilewriter.h"

namespace {

ByteBuffer bytesof(const std::string& text) { return ByteBuffer(text.begin(), text.end()); }

TEST(GroupFileWriter, EntriesReadBackThroughTheGroupLayer) {
    // "twelvechars1" fills the longest name the format takes, and the last entry has a name but no
    // data.
    const GroupEntry entries[] = {
        {"first.dat", bytesof("alpha")},
        {"twelvechars1", bytesof("exactly twelve")},
        {"empty.bin", {}},
    };
    const ByteBuffer image = encodegroupfile(entries);
    // An empty image is how the writer reports a refusal, so nothing is written to disk in that
    // case.
    ASSERT_FALSE(image.empty());
    const std::string path = freshtestdirectory("groupfilewriter") + "/stuff.dat";
    ASSERT_TRUE(writebytesfile(path, image));

    ASSERT_GE(addgroupfile(path.c_str()), 0);
    for (const GroupEntry& entry : entries) {
        const int handle = openresource(entry.name.c_str(), 2);
        ASSERT_GE(handle, 0) << entry.name;
        EXPECT_EQ(resourcelength(handle), static_cast<int32_t>(entry.data.size()));
        // The read asks for four bytes more than the entry holds. It must stop at the entry's end
        // and report the true length, not run on into the next entry's bytes.
        ByteBuffer data(entry.data.size() + 4);
        EXPECT_EQ(readresource(handle, data.data(), static_cast<int32_t>(data.size())),
                  static_cast<int32_t>(entry.data.size()));
        // The spare bytes are cut off so that the comparison covers the entry alone.
        data.resize(entry.data.size());
        EXPECT_EQ(data, entry.data) << entry.name;
        closeresource(handle);
    }
    // The group layer is global. A group left open would go on answering the lookups of later
    // tests.
    closegroupfiles();
}

TEST(GroupFileWriter, RefusesNamesTheFormatCannotHold) {
    // One name has no characters, and the other has thirteen, one more than fits.
    for (const char* name : {"", "thirteenchars"}) {
        const GroupEntry entries[] = {{name, bytesof("x")}};
        EXPECT_TRUE(encodegroupfile(entries).empty()) << '"' << name << '"';
    }
}

}  // namespace
