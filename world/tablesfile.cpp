// Loading "tables.dat" once per run.
#include "world/tables.h"

#include "resources/groupfiles.h"
#include "system/startup.h"

// Builds the computed tables and decodes those of the file. The flag is cleared first and set
// last, so an early return leaves it false.
bool tablesloaded = false;

void readtablesfile() {
    tablesloaded = false;
    buildsqrttables();
    buildreciprocaltable();
    const int handle = openresource("tables.dat", 0);
    if (handle < 0) {
        reportmessage("ERROR: Failed to load TABLES.DAT!\n");
        return;
    }
    uint8_t bytes[TABLESFILEBYTES];
    const int32_t got = readresource(handle, bytes, TABLESFILEBYTES);
    closeresource(handle);
    // A negative count from a failed read is also below the required length and ends here.
    if (decodetablesfile(bytes, got) != 0) {
        reportmessage("ERROR: TABLES.DAT is cut short!\n");
        return;
    }
    buildbrightnesstables();
    tablesloaded = true;
}
