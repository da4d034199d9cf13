// The zip archive layout: record signatures, sizes and field offsets (all fields little-endian).
#pragma once

#include <cstdint>

constexpr uint32_t ZIPLOCALSIGNATURE = 0x04034B50;    // "PK", 3, 4: each entry's local header
constexpr uint32_t ZIPCENTRALSIGNATURE = 0x02014B50;  // "PK", 1, 2: one central directory header
constexpr uint32_t ZIPENDSIGNATURE = 0x06054B50;      // "PK", 5, 6: end of the central directory
constexpr uint32_t ZIPDESCRIPTORSIGNATURE = 0x08074B50;  // optional start of a data descriptor

constexpr int ZIPLOCALHEADERBYTES = 30;
constexpr int ZIPLOCALFLAGS = 6;
constexpr int ZIPLOCALMETHOD = 8;
constexpr int ZIPLOCALTIME = 10;
constexpr int ZIPLOCALDATE = 12;
constexpr int ZIPLOCALCRC = 14;
constexpr int ZIPLOCALCOMPRESSED = 18;
constexpr int ZIPLOCALUNCOMPRESSED = 22;
constexpr int ZIPLOCALNAMELENGTH = 26;
constexpr int ZIPLOCALEXTRALENGTH = 28;

constexpr int ZIPCENTRALHEADERBYTES = 46;
constexpr int ZIPCENTRALMADEBY = 4;
constexpr int ZIPCENTRALNEEDED = 6;
constexpr int ZIPCENTRALFLAGS = 8;
constexpr int ZIPCENTRALMETHOD = 10;
constexpr int ZIPCENTRALTIME = 12;
constexpr int ZIPCENTRALDATE = 14;
constexpr int ZIPCENTRALCRC = 16;
constexpr int ZIPCENTRALCOMPRESSED = 20;
constexpr int ZIPCENTRALUNCOMPRESSED = 24;
constexpr int ZIPCENTRALNAMELENGTH = 28;
constexpr int ZIPCENTRALEXTRALENGTH = 30;
constexpr int ZIPCENTRALCOMMENTLENGTH = 32;
constexpr int ZIPCENTRALLOCALOFFSET = 42;

constexpr int ZIPENDRECORDBYTES = 22;
constexpr int ZIPENDDISKENTRIES = 8;
constexpr int ZIPENDENTRIES = 10;
constexpr int ZIPENDDIRECTORYSIZE = 12;
constexpr int ZIPENDDIRECTORYOFFSET = 16;
constexpr int ZIPENDCOMMENTLENGTH = 20;

constexpr uint16_t ZIPFLAGENCRYPTED = 1;    // the entry's data is encrypted
constexpr uint16_t ZIPFLAGDESCRIPTOR = 8;   // sizes and CRC follow the data, the local header has zeros
constexpr uint16_t ZIPMETHODSTORED = 0;
constexpr uint16_t ZIPMETHODDEFLATED = 8;
constexpr uint32_t ZIP64MARKER = 0xFFFFFFFF;  // a 32-bit size or offset that lives in a zip64 extra field
