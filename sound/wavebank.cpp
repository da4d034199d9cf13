// Loading the wave bank into the wave table and the library's samples.
#include "sound/wavebank.h"

#include <cstring>
#include <vector>

#include "console/osd.h"
#include "resources/groupfiles.h"
#include "sound/library.h"
#include "sound/samples.h"

// Turns a bank file into named table entries with samples to play. loadwavebank empties the table,
// checks the header and reads all the records in one go; the wave data follows them back to back,
// so loadwave is called in record order and reads from wherever the handle stands. An entry gets
// its name first and keeps sample -1 when no sample is made, so a name can be found and still have
// no sound.
WaveRec wavetable[WAVELIMIT];
int32_t wavecount = 0;

namespace {

// Reads one wave's data into a new sample; the data stays unread when no sample can be made.
void loadwave(int handle, const char* bankname, int index, const WaveRecord& record, std::vector<uint8_t>& data) {
    WaveRec& wave = wavetable[index];
    // What remains after the handle's position bounds the length a record claims, and so the
    // memory it can ask for: with 1000 bytes left, a record of 1500 is cut to 1000.
    const int32_t left = resourcelength(handle) - tellresource(handle);
    int32_t length = record.length;
    if (length > left) {
        OSD_PrintText("%s: wave %d (%.16s) is cut short at %d of %d bytes\n", bankname, index, record.name,
                      left < 0 ? 0 : left, length);
        length = left;
    }
    int32_t loopstart = record.loopstart, looplength = record.looplength;
    if (length <= 0 || !soundlibrarystarted) return;
    // The loop is checked against the cut length, not the recorded one, so that loopstart +
    // looplength below stays within the sample.
    if (!clipwaveloop(length, &loopstart, &looplength))
        OSD_PrintText("%s: wave %d (%.16s) has its loop outside the sample; loop clipped\n", bankname, index,
                      record.name);
    const int sample = samplealloc(length, looplength != 0);
    if (sample < 0) return;
    data.resize(static_cast<size_t>(length));
    const int32_t got = readresource(handle, data.data(), length);
    // The buffer is shared by all waves and still holds the previous one's bytes, so whatever a
    // short read left unfilled is set to silence; after a failed read (negative) that is the whole
    // sample.
    if (got < length) std::memset(data.data() + (got < 0 ? 0 : got), 128, static_cast<size_t>(length - (got < 0 ? 0 : got)));
    sampleupload(sample, data.data());
    if (looplength != 0) samplesetlooppoints(sample, loopstart, loopstart + looplength);
    wave.sample = sample;
}

}  // namespace

void clearwavetable() {
    for (WaveRec& wave : wavetable) {
        std::memset(wave.name, 0, sizeof wave.name);
        // Not 0, which is a valid sample number.
        wave.sample = -1;
    }
    wavecount = 0;
}

void loadwavebank(const char* name) {
    clearwavetable();
    const int handle = openresource(name, 0);
    if (handle < 0) {
        OSD_PrintText("Loaded 0 waves\n");
        return;
    }
    uint8_t header[WAVEBANKHEADERBYTES];
    const bool headerread = readresource(handle, header, WAVEBANKHEADERBYTES) == WAVEBANKHEADERBYTES;
    const WaveBankHeader bank = readwavebankheader(header);
    // For a short header, `count` merely serves as a value other than `none`; the messages below
    // test headerread first.
    const WaveBankProblem problem = headerread ? checkwavebankheader(bank) : WaveBankProblem::count;
    std::vector<uint8_t> records;
    if (problem == WaveBankProblem::none) {
        records.resize(static_cast<size_t>(bank.count) * WAVERECORDBYTES);
        if (readresource(handle, records.data(), bank.count * WAVERECORDBYTES) != bank.count * WAVERECORDBYTES) {
            OSD_PrintText("%s: the wave records are cut short; no waves loaded\n", name);
            closeresource(handle);
            return;
        }
    } else {
        if (!headerread) OSD_PrintText("%s: the header is cut short; no waves loaded\n", name);
        else if (problem == WaveBankProblem::version)
            OSD_PrintText("%s: version %d is not supported; no waves loaded\n", name, bank.version);
        else OSD_PrintText("%s: wave count %d is outside 0..%d; no waves loaded\n", name, bank.count, WAVELIMIT);
        closeresource(handle);
        return;
    }
    std::vector<uint8_t> data;
    for (int i = 0; i < bank.count; i++) {
        const WaveRecord record = readwaverecord(records.data() + i * WAVERECORDBYTES);
        std::memcpy(wavetable[i].name, record.name, WAVENAMELENGTH);
        loadwave(handle, name, i, record, data);
    }
    wavecount = bank.count;
    closeresource(handle);
    OSD_PrintText("Loaded %d waves\n", wavecount);
}
