// Fuzzes the music path: any bytes as "neatsong.ogg", opened through the resource-file callbacks,
// decoded round its loop into the music buffer and mixed.

#include <cstdint>
#include <string>

#include "fuzz/support/scratchdirectory.h"
#include "fuzz/support/silentsound.h"
#include "sound/mixer.h"
#include "sound/musicbuffer.h"
#include "sound/musicstream.h"

// libvorbisfile 1.3.7 loses what it allocated for a refused stream when the headers fail part way
// (its serial-number list, and now and then a link's whole vorbis_info and codebooks, allocated in
// libvorbis, where the fast unwinder's stack ends); the loss is the library's, inside the failed
// open, and is left out of the leak report.
extern "C" const char *__lsan_default_suppressions() { return "leak:libvorbisfile.so\nleak:libvorbis.so\n"; }

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    static const std::string directory = scratchdirectory("musicstream");
    static const bool started = startsilentsound(22050);
    if (!started) return 0;
    const InDirectory inside(directory);
    if (!writeinput("neatsong.ogg", data, size)) return 0;

    if (openmusicstream("neatsong.ogg")) {
        applysoundcommand({SoundCommandKind::musicplay, 0, 1, musicframeswritten.load(), musicstreamrate});
        int16_t out[2 * 1024];
        for (int pass = 0; pass < 4 && musicstreamready; pass++) {
            decodemusicstream(20000);
            mixaudio(out, 1024);
        }
        closemusicstream();
        applysoundcommand({SoundCommandKind::musicstop, 0, 0, 0, 0});
    }
    emptymusicbuffer();
    return 0;
}
