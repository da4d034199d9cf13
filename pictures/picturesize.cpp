// Picture sizes read from the headers alone, for every format the decoders know.
#include "pictures/picture.h"

#include "pictures/tga.h"

namespace {

// Finds a picture's width and height without decoding any pixels. picturesize picks the format by
// its first bytes and reads fixed header offsets, except for PNG and JPEG, where pngsize and
// jpegsize walk the chunks or segments to the one holding the size. A walk that finds nothing
// leaves the zeros picturesize stored at the start. Sizes above PICTURESIZELIMIT are still
// reported.
uint32_t be16(const uint8_t *p) { return static_cast<uint32_t>(p[0]) << 8 | p[1]; }
uint32_t be32(const uint8_t *p) { return be16(p) << 16 | be16(p + 2); }
uint32_t le16(const uint8_t *p) { return p[0] | p[1] << 8; }
uint32_t le32(const uint8_t *p) { return le16(p) | le16(p + 2) << 16; }

void pngsize(const uint8_t *file, size_t length, int32_t *width, int32_t *height) {
    for (size_t at = 8; at + 12 <= length;) {
        const uint32_t size = be32(file + at);
        if (file[at + 4] == 'I' && file[at + 5] == 'H' && file[at + 6] == 'D' && file[at + 7] == 'R') {
            // Length, type, width and height take 16 bytes, 4 more than the loop condition has
            // checked.
            if (size < 8 || at + 16 > length) return;
            *width = static_cast<int32_t>(be32(file + at + 8));
            *height = static_cast<int32_t>(be32(file + at + 12));
            return;
        }
        // The loop condition keeps length - at - 12 from wrapping; comparing this way round also
        // avoids an overflow in at + size.
        if (size > length - at - 12) return;
        at += 12 + static_cast<size_t>(size);
    }
}

void jpegsize(const uint8_t *file, size_t length, int32_t *width, int32_t *height) {
    for (size_t at = 2; at + 4 <= length;) {
        if (file[at] != 0xFF) {
            // Bytes between segments are skipped until the next 0xFF.
            at++;
            continue;
        }
        const uint8_t marker = file[at + 1];
        if (marker == 0xFF || marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) {
            // A second 0xFF is fill, so only one byte is passed and the next may still be the
            // marker; the other markers here stand alone, without a length field.
            at += marker == 0xFF ? 1 : 2;
            continue;
        }
        // After the end marker or the start of the scan no frame header is looked for.
        if (marker == 0xD9 || marker == 0xDA) return;
        if (marker >= 0xC0 && marker <= 0xC2) {
            // Marker, length and precision take 5 bytes, then height and width 2 each, height
            // first.
            if (at + 9 > length) return;
            *height = static_cast<int32_t>(be16(file + at + 5));
            *width = static_cast<int32_t>(be16(file + at + 7));
            return;
        }
        // The stored length counts its own two bytes but not the marker's two.
        at += 2 + be16(file + at + 2);
    }
}

}  // namespace

void picturesize(const uint8_t *file, size_t length, int32_t *width, int32_t *height) {
    *width = *height = 0;
    // Sixteen bytes cover the fixed offsets read below; the BMP branch checks for its longer
    // header itself.
    if (file == nullptr || length < 16) return;
    if (file[0] == 0x89 && file[1] == 'P') {
        pngsize(file, length, width, height);
    } else if (file[0] == 0xFF && file[1] == 0xD8) {
        jpegsize(file, length, width, height);
    } else if (file[0] == 'G' && file[1] == 'I' && file[2] == 'F') {
        if (file[12] != 0) return;
        *width = static_cast<int32_t>(le16(file + 6));
        *height = static_cast<int32_t>(le16(file + 8));
    } else if (file[0] == 0x19 && file[1] == 0x91 && file[10] == 8 && file[11] == 0) {
        *width = static_cast<int16_t>(le16(file + 2));
        *height = static_cast<int16_t>(le16(file + 4));
    } else if (file[0] == 'B' && file[1] == 'M' && length >= 18) {
        const uint32_t header = le32(file + 14);
        // The 12-byte header stores 16-bit sizes, the longer ones 32-bit sizes.
        if (header == 12 && length >= 26 && le16(file + 22) == 1) {
            *width = static_cast<int32_t>(le16(file + 18));
            *height = static_cast<int32_t>(le16(file + 20));
        } else if (header != 12 && length >= 28 && le16(file + 26) == 1) {
            *width = static_cast<int32_t>(le32(file + 18));
            // A negative height marks rows stored top first. It is negated as unsigned because
            // INT32_MIN has no positive counterpart; that value stays negative and is zeroed at
            // the end.
            const auto stored = static_cast<int32_t>(le32(file + 22));
            *height = stored < 0 ? static_cast<int32_t>(0u - static_cast<uint32_t>(stored)) : stored;
        }
    } else if (file[0] == 0x0A && file[1] == 5 && file[2] == 1 && file[3] == 8) {
        *width = static_cast<int32_t>(le16(file + 8)) - static_cast<int32_t>(le16(file + 4)) + 1;
        *height = static_cast<int32_t>(le16(file + 10)) - static_cast<int32_t>(le16(file + 6)) + 1;
    } else if (istga(file, length)) {
        *width = static_cast<int32_t>(le16(file + 12));
        *height = static_cast<int32_t>(le16(file + 14));
    }
    // A header whose sizes make no picture tells nothing.
    if (*width <= 0 || *height <= 0) *width = *height = 0;
}
