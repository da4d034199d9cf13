// Where a program's files live by the XDG base directory convention, and where its data is.
#pragma once

#include <cstddef>

// "$XDG_CONFIG_HOME/program", or "$HOME/.config/program"; "" when neither is set.
void userconfigdirectory(const char* program, char* path, size_t size);
// "$XDG_DATA_HOME/program", or "$HOME/.local/share/program"; "" when neither is set.
void userdatadirectory(const char* program, char* path, size_t size);
// Adds the places the program's data is searched after the working directory, in order: the
// executable's own directory, its "../share/games/program" (an installed copy), the user's data
// directory (userdatadirectory, where saves are found as well), each entry of "$XDG_DATA_DIRS"
// (default "/usr/local/share:/usr/share") with "/program", and "/usr/share/games/program".
// `executabledirectory` may be null or "".
void adddatadirectories(const char* program, const char* executabledirectory);
