// Resource tests run inside a directory of their own.
#include "tests/support/resourcedirectory.h"

#include <unistd.h>

#include "resources/groupfiles.h"

// Undoes what a test changed: enter notes the old directory before it moves, open records the
// handles, and TearDown closes those handles before the group files, then returns to the noted
// directory.
void ResourceDirectory::TearDown() {
    for (int handle : opened) closeresource(handle);
    closegroupfiles();
    EXPECT_EQ(chdir(previousdirectory.c_str()), 0);
}

void ResourceDirectory::enter(const std::string& directory) {
    char buffer[4096];
    ASSERT_NE(getcwd(buffer, sizeof buffer), nullptr);
    previousdirectory = buffer;
    ASSERT_EQ(chdir(directory.c_str()), 0);
}

int ResourceDirectory::open(const char* name, int mode) {
    const int handle = openresource(name, mode);
    // Failed opens are not recorded.
    if (handle >= 0) opened.push_back(handle);
    return handle;
}
