// The JPEG decoder: marker walk, Huffman-coded blocks, the AAN inverse DCT, triangle chroma
// upsampling and YCbCr to RGB through tables.
#include "pictures/jpeg.h"

#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

namespace {

constexpr int COMPONENTLIMIT = 3;
constexpr int FASTBITS = 9;
// Three are enough because decodescan shows row my - 1 once row my is decoded, and the upsampling
// filter looks at most one sample row past either edge of the row shown.
constexpr int RINGROWS = 3;  // MCU rows kept: the one being shown and one on either side for upsampling
constexpr int SCALEBITS = 16;

// Maps a coefficient's position in the stream to its row * 8 + column index. Position 2 maps to 8,
// which is row 1, column 0. Quantisers arrive in the same order, so both go through this table.
constexpr uint8_t ZIGZAG[64] = {0,  1,  8,  16, 9,  2,  3,  10, 17, 24, 32, 25, 18, 11, 4,  5,
                                12, 19, 26, 33, 40, 48, 41, 34, 27, 20, 13, 6,  7,  14, 21, 28,
                                35, 42, 49, 56, 57, 50, 43, 36, 29, 22, 15, 23, 30, 37, 44, 51,
                                58, 59, 52, 45, 38, 31, 39, 46, 53, 60, 61, 54, 47, 55, 62, 63};

// Reads two bytes, high byte first; the caller must have checked that both are inside the file.
uint32_t be16(const uint8_t *p) { return static_cast<uint32_t>(p[0]) << 8 | p[1]; }

// One canonical Huffman code. buildtable fills it and BitReader::decode reads it: short codes
// through `fast`, longer ones by comparing against `maxcode` length by length and then indexing
// `values` through `valueoffset`.
struct HuffmanTable {
    bool defined;
    uint16_t fast[1 << FASTBITS];  // (value << 4) | length for codes up to FASTBITS, 0 for longer ones
    int32_t maxcode[18];           // largest code of each length, -1 when none
    int32_t valueoffset[17];       // index of a length's first value, less its first code
    uint8_t values[256];
};

// Builds the table from the 16 code counts and their values; false for counts that overflow.
bool buildtable(HuffmanTable &table, const uint8_t *counts, const uint8_t *values, int total) {
    // Clearing first leaves `defined` false if the counts turn out bad, and leaves 0 in each
    // `fast` slot that no short code claims. A real entry is never 0, since its length is at least
    // 1.
    std::memset(&table, 0, sizeof table);
    // The caller must keep `total` equal to the sum of the counts and at most 256, or this copy
    // and the indexing below run past their arrays.
    std::memcpy(table.values, values, static_cast<size_t>(total));
    int32_t code = 0, index = 0;
    for (int length = 1; length <= 16; length++) {
        const int count = counts[length - 1];
        // Taken before the codes of this length are numbered. With one code of length 2 and five
        // of length 3, length 3 starts at code 2 and index 1, so the offset is -1 and code 4 finds
        // values[3].
        table.valueoffset[length] = index - code;
        for (int i = 0; i < count; i++, code++, index++) {
            // A length has only 1 << length codes. Three codes of length 1 fail here, as the third
            // would be code 2. The test also keeps the fill below inside `fast`.
            if (code >= (1 << length)) return false;
            // A short code owns each 9-bit pattern that begins with it. Code 2 of length 3 (binary
            // 010) fills slots 128 to 191, so whatever bits follow the code, the lookup still
            // finds it.
            if (length <= FASTBITS)
                for (int fill = code << (FASTBITS - length); fill < (code + 1) << (FASTBITS - length); fill++)
                    table.fast[fill] = static_cast<uint16_t>(values[index] << 4 | length);
        }
        table.maxcode[length] = count > 0 ? code - 1 : -1;
        // The next length continues from the code after the last one, with a zero appended; this
        // is what keeps any code from being the prefix of another.
        code <<= 1;
    }
    table.maxcode[17] = INT32_MAX;
    table.defined = true;
    return true;
}

// One colour plane. `h` and `v` are its blocks across and down in an MCU, and `ring` holds
// RINGROWS MCU rows of its samples, with MCU row n stored in slot n % RINGROWS.
struct Component {
    int id, h, v, quant;
    int dctable, actable;
    // Each block codes its DC value as a difference from the previous block of the same component;
    // this is the running sum, set back to 0 at the scan's start and at each restart.
    int32_t dcpredictor;
    int64_t width, height;  // in samples, before upsampling
    int64_t stride;         // samples per ring row
    std::vector<uint8_t> ring;
};

// The entropy-coded data: bytes with stuffed zeros, ending at a marker or the end of the file.
struct BitReader {
    const uint8_t *file;
    size_t length;
    // Next unread byte. On meeting a marker it stays on the marker's 0xFF, so restart can look at
    // it there.
    size_t at;
    // The top `count` bits are pending and the rest are zero; fill relies on those zeros when it
    // ORs new bytes in.
    uint32_t bits;  // most significant bit first
    int count;
    int padding;    // zero bits fed past the data
    bool atmarker;

    // Tops the buffer up to at least 25 bits, enough for the longest Huffman code (16) or the
    // longest value read here (15) without checking again. Past a marker or the file's end it
    // feeds zeros, so readers never have to handle a short read.
    void fill() {
        while (count <= 24) {
            uint32_t byte = 0;
            if (!atmarker && at < length) {
                byte = file[at];
                if (byte == 0xFF) {
                    // 0xFF followed by 0 is a data byte of 0xFF; followed by anything else it is a
                    // marker. A lone 0xFF at the very end of the file is taken as an end marker.
                    const uint8_t after = at + 1 < length ? file[at + 1] : 0xD9;
                    if (after == 0) {
                        at += 2;
                    } else {
                        atmarker = true;
                        byte = 0;
                    }
                } else {
                    at++;
                }
            } else {
                atmarker = true;
            }
            if (atmarker) padding += 8;
            bits |= byte << (24 - count);
            count += 8;
        }
    }
    int take(int n) {
        // Needed because the shift below would be by 32, which is undefined for a 32-bit value.
        if (n == 0) return 0;
        fill();
        const int value = static_cast<int>(bits >> (32 - n));
        bits <<= n;
        count -= n;
        return value;
    }
    // Returns the next symbol, or -1 when the bits match no code. The top nine bits index `fast`;
    // a zero entry means the code is longer and is searched for from ten bits up.
    int decode(const HuffmanTable &table) {
        fill();
        const uint16_t entry = table.fast[bits >> (32 - FASTBITS)];
        if (entry != 0) {
            const int length = entry & 15;
            bits <<= length;
            count -= length;
            return entry >> 4;
        }
        int length = FASTBITS + 1;
        int32_t code = static_cast<int32_t>(bits >> (32 - length));
        // In a canonical code, a prefix above the largest code of its length must belong to a
        // longer one. Lengths without codes hold -1, so the search passes over them.
        while (length <= 16 && code > table.maxcode[length]) {
            length++;
            code = static_cast<int32_t>(bits >> (32 - length));
        }
        if (length > 16) return -1;
        bits <<= length;
        count -= length;
        const int index = code + table.valueoffset[length];
        return index >= 0 && index < 256 ? table.values[index] : -1;
    }
    // Steps over a restart marker between intervals.
    void restart() {
        // What is left in the buffer is only the filler that ends the interval or zeros fed after
        // it, because fill does not read beyond a marker.
        bits = 0;
        count = 0;
        // The marker may be ahead unread, or already met by the last fill.
        if (at + 1 < length && file[at] == 0xFF && file[at + 1] >= 0xD0 && file[at + 1] <= 0xD7) {
            at += 2;
            atmarker = false;
            padding = 0;
        }
    }
    // fill reads up to 32 bits ahead, so that much padding may still be waiting unused in the
    // buffer. Beyond 32, some of the zeros have been consumed as data.
    bool exhausted() const { return padding > 32 && atmarker; }
};

// Turns a `size`-bit field into a signed value: fields whose top bit is clear stand for negatives.
// With size 3, 5 stays 5, while 2 becomes 2 - 8 + 1 = -5.
int extend(int value, int size) { return size > 0 && value < (1 << (size - 1)) ? value - (1 << size) + 1 : value; }

// The AAN inverse DCT on coefficients already multiplied by their scaled quantisers.
void inversedct(const float *in, uint8_t *out, int64_t stride) {
    float work[64];
    // Columns first, into `work`, then rows. Even coefficients (0, 2, 4, 6) and odd ones (1, 3, 5,
    // 7) are transformed apart, and their sums and differences give mirrored output pairs such as
    // 0 and 7.
    for (int c = 0; c < 8; c++) {
        const float *col = in + c;
        float *w = work + c;
        float t0 = col[0], t1 = col[16], t2 = col[32], t3 = col[48];
        float t10 = t0 + t2, t11 = t0 - t2, t13 = t1 + t3, t12 = (t1 - t3) * 1.414213562f - t13;
        t0 = t10 + t13;
        t3 = t10 - t13;
        t1 = t11 + t12;
        t2 = t11 - t12;
        float t4 = col[8], t5 = col[24], t6 = col[40], t7 = col[56];
        const float z13 = t6 + t5, z10 = t6 - t5, z11 = t4 + t7, z12 = t4 - t7;
        t7 = z11 + z13;
        t11 = (z11 - z13) * 1.414213562f;
        const float z5 = (z10 + z12) * 1.847759065f;
        t10 = 1.082392200f * z12 - z5;
        t12 = -2.613125930f * z10 + z5;
        t6 = t12 - t7;
        t5 = t11 - t6;
        t4 = t10 + t5;
        w[0] = t0 + t7;
        w[56] = t0 - t7;
        w[8] = t1 + t6;
        w[48] = t1 - t6;
        w[16] = t2 + t5;
        w[40] = t2 - t5;
        w[32] = t3 + t4;
        w[24] = t3 - t4;
    }
    for (int r = 0; r < 8; r++) {
        const float *row = work + r * 8;
        float t10 = row[0] + row[4], t11 = row[0] - row[4];
        float t13 = row[2] + row[6], t12 = (row[2] - row[6]) * 1.414213562f - t13;
        const float t0 = t10 + t13, t3 = t10 - t13, t1 = t11 + t12, t2 = t11 - t12;
        const float z13 = row[5] + row[3], z10 = row[5] - row[3], z11 = row[1] + row[7], z12 = row[1] - row[7];
        const float t7 = z11 + z13;
        t11 = (z11 - z13) * 1.414213562f;
        const float z5 = (z10 + z12) * 1.847759065f;
        t10 = 1.082392200f * z12 - z5;
        t12 = -2.613125930f * z10 + z5;
        const float t6 = t12 - t7, t5 = t11 - t6, t4 = t10 + t5;
        const float values[8] = {t0 + t7, t1 + t6, t2 + t5, t3 - t4, t3 + t4, t2 - t5, t1 - t6, t0 - t7};
        uint8_t *o = out + r * stride;
        for (int i = 0; i < 8; i++) {
            // Adds the level shift of 128 and rounds to nearest, then clamps, since quantisation
            // can push a sample outside 0 to 255. A lone DC value of 64, scaled by 1/8 to 8, gives
            // 136 in the whole block.
            const float v = std::floor(values[i] + 128.5f);
            o[i] = static_cast<uint8_t>(v < 0 ? 0 : v > 255 ? 255 : v);
        }
    }
}

struct Tables {
    float quant[4][64];  // natural order, with the AAN scale factors and the 1/8 folded in
    bool quantdefined[4];
    HuffmanTable dc[4], ac[4];
    int32_t redfromcr[256], bluefromcb[256], greenfromcb[256], greenfromcr[256];
};

// Fills the chroma contributions in 16-bit fixed point. For Cr 228, x is 100 and red gains (91881
// * 100 + 32768) >> 16 = 140.
void buildcolourtables(Tables &t) {
    const auto fix = [](double x) { return static_cast<int32_t>(x * (1 << SCALEBITS) + 0.5); };
    const int32_t half = 1 << (SCALEBITS - 1);
    for (int i = 0; i < 256; i++) {
        const int32_t x = i - 128;
        t.redfromcr[i] = (fix(1.40200) * x + half) >> SCALEBITS;
        t.bluefromcb[i] = (fix(1.77200) * x + half) >> SCALEBITS;
        // The green parts stay unshifted so that showrows can add them and round once; the
        // rounding half is therefore in only one of the two tables.
        t.greenfromcr[i] = -fix(0.71414) * x;
        t.greenfromcb[i] = -fix(0.34414) * x + half;
    }
}

uint8_t clamp255(int32_t v) { return static_cast<uint8_t>(v < 0 ? 0 : v > 255 ? 255 : v); }

// Picture geometry and working buffers. The frame header sets the size and sampling factors, while
// the MCU counts and buffers are filled in when the scan starts.
struct Frame {
    int64_t width, height;
    int count;
    Component components[COMPONENTLIMIT];
    int hmax, vmax;
    int64_t mcuwidth, mcuheight;  // MCUs across and down
    std::vector<uint8_t> lines[COMPONENTLIMIT];  // one upsampled row per component
    std::vector<int32_t> sums;                   // upsampling scratch
};

// One output row of a component, upsampled with libjpeg's triangle filters for the halved
// forms and by repetition otherwise; `sums` is scratch of the component's width.
void upsamplerow(const Frame &frame, const Component &c, int64_t y, int32_t *sums, uint8_t *out) {
    // Exact divisions, because decodejpeg refuses sampling factors that don't divide the largest
    // one.
    const int xfactor = frame.hmax / c.h, yfactor = frame.vmax / c.v;
    const auto rowof = [&](int64_t r) {
        // Rows above the top or below the bottom repeat the edge row, so the far row of the first
        // and last output rows is valid. With c.v of 2, row 50 is in MCU row 3, slot 0, at ring
        // row 2.
        if (r < 0) r = 0;
        if (r >= c.height) r = c.height - 1;
        return c.ring.data() + ((r / (8 * c.v)) % RINGROWS * 8 * c.v + r % (8 * c.v)) * c.stride;
    };
    const int64_t last = c.width - 1;
    const uint8_t *near = rowof(y / yfactor);
    if ((xfactor != 1 && xfactor != 2) || (yfactor != 1 && yfactor != 2)) {
        for (int64_t x = 0; x < frame.width; x++) {
            const int64_t k = x / xfactor;
            out[x] = near[k < last ? k : last];
        }
        return;
    }
    if (yfactor == 1) {
        if (xfactor == 1) {
            std::memcpy(out, near, static_cast<size_t>(frame.width));
            return;
        }
        for (int64_t k = 0; k <= last; k++) {
            // Each output sample is three parts its own input sample and one part the neighbour on
            // its side. With 100 between 60 and 140, the pair becomes 90 and 110. At the picture's
            // edges the sample stands in for its missing neighbour.
            const int here = near[k] * 3, left = near[k > 0 ? k - 1 : 0], right = near[k < last ? k + 1 : last];
            out[2 * k] = static_cast<uint8_t>((here + left + 1) >> 2);
            // An odd width has no room for the right half of the last pair.
            if (2 * k + 1 < frame.width) out[2 * k + 1] = static_cast<uint8_t>((here + right + 2) >> 2);
        }
        return;
    }
    // The near row weighs 3 and the far one 1; the sums are four times the vertical result.
    const uint8_t *far = rowof((y & 1) ? y / 2 + 1 : y / 2 - 1);
    for (int64_t k = 0; k <= last; k++) sums[k] = near[k] * 3 + far[k];
    if (xfactor == 1) {
        for (int64_t x = 0; x < frame.width; x++) out[x] = static_cast<uint8_t>((sums[x] + ((y & 1) ? 2 : 1)) >> 2);
        return;
    }
    for (int64_t k = 0; k <= last; k++) {
        const int32_t here = sums[k] * 3, left = sums[k > 0 ? k - 1 : 0], right = sums[k < last ? k + 1 : last];
        // The vertical sums carry a factor of 4 and the horizontal weights another 4, hence the
        // shift by 4. The biases 8 and 7 alternate so that ties do not all round the same way.
        out[2 * k] = static_cast<uint8_t>((here + left + 8) >> 4);
        if (2 * k + 1 < frame.width) out[2 * k + 1] = static_cast<uint8_t>((here + right + 7) >> 4);
    }
}

// Upsamples and converts one MCU row to pixels. The MCU row below must already be in the ring
// unless this is the last one, because the bottom lines may blend with its first samples.
void showrows(Frame &frame, const Tables &t, int64_t mcurow, const PictureTarget &target) {
    const int64_t first = mcurow * 8 * frame.vmax;
    int64_t firstcolumn, endcolumn;
    picturecolumns(target, frame.width, firstcolumn, endcolumn);
    for (int64_t y = first; y < first + 8 * frame.vmax && y < frame.height; y++) {
        if (!picturerowvisible(target, y)) continue;
        for (int i = 0; i < frame.count; i++)
            upsamplerow(frame, frame.components[i], y, frame.sums.data(), frame.lines[i].data());
        const uint8_t *luma = frame.lines[0].data(), *cb = frame.lines[1].data(), *cr = frame.lines[2].data();
        for (int64_t x = firstcolumn; x < endcolumn; x++) {
            const int l = luma[x];
            if (frame.count == 1) {
                putpicturepixel(target, x, y, argbof(255, l, l, l));
                continue;
            }
            putpicturepixel(target, x, y,
                            argbof(255, clamp255(l + t.redfromcr[cr[x]]),
                                   clamp255(l + ((t.greenfromcb[cb[x]] + t.greenfromcr[cr[x]]) >> SCALEBITS)),
                                   clamp255(l + t.bluefromcb[cb[x]])));
        }
    }
}

// Decodes one block into the component's ring; false for data that cannot be right.
bool decodeblock(BitReader &reader, Component &c, const Tables &t, uint8_t *out) {
    float coefficients[64] = {};
    const int dcsize = reader.decode(t.dc[c.dctable]);
    // Covers both -1 for an unknown code and sizes above the 15 bits handled here.
    if (dcsize < 0 || dcsize > 15) return false;
    c.dcpredictor += extend(reader.take(dcsize), dcsize);
    const float *quant = t.quant[c.quant];
    coefficients[0] = static_cast<float>(c.dcpredictor) * quant[0];
    for (int k = 1; k < 64;) {
        const int symbol = reader.decode(t.ac[c.actable]);
        if (symbol < 0) return false;
        const int run = symbol >> 4, size = symbol & 15;
        // Size 0 carries no value: run 15 skips sixteen zero coefficients, and any other run ends
        // the block with the rest left at zero.
        if (size == 0) {
            if (run != 15) break;
            k += 16;
            continue;
        }
        k += run;
        // A run leading past the last coefficient means damaged data; stopping here also keeps the
        // ZIGZAG index in range.
        if (k > 63) return false;
        coefficients[ZIGZAG[k]] = static_cast<float>(extend(reader.take(size), size)) * quant[ZIGZAG[k]];
        k++;
    }
    inversedct(coefficients, out, c.stride);
    return true;
}

// Decodes the interleaved scan MCU by MCU into the rings and shows each MCU row one step late,
// when the row below it is available. Damaged or truncated data ends the picture early but still
// returns 0, so what was decoded remains visible.
int decodescan(const uint8_t *file, size_t length, size_t at, Frame &frame, Tables &t, int32_t restartinterval,
               const PictureTarget &target) {
    BitReader reader{file, length, at, 0, 0, 0, false};
    int32_t untilrestart = restartinterval;
    for (int64_t my = 0; my < frame.mcuheight; my++) {
        bool broken = false;
        for (int64_t mx = 0; mx < frame.mcuwidth && !broken; mx++) {
            if (restartinterval > 0) {
                // Tested before an MCU rather than after one, so no restart marker is looked for
                // after the picture's last MCU.
                if (untilrestart == 0) {
                    reader.restart();
                    for (int i = 0; i < frame.count; i++) frame.components[i].dcpredictor = 0;
                    untilrestart = restartinterval;
                }
                untilrestart--;
            }
            for (int i = 0; i < frame.count && !broken; i++) {
                Component &c = frame.components[i];
                for (int by = 0; by < c.v && !broken; by++)
                    for (int bx = 0; bx < c.h && !broken; bx++) {
                        // The slot of MCU row my, then the block inside the MCU. With my 4, c.v 2
                        // and by 1 the block starts at ring row 1 * 16 + 8 = 24; with mx 3, c.h 2
                        // and bx 1 it starts at column 56.
                        uint8_t *out = c.ring.data() + ((my % RINGROWS) * 8 * c.v + by * 8) * c.stride + (mx * c.h + bx) * 8;
                        broken = !decodeblock(reader, c, t, out);
                    }
            }
        }
        // Must come before the next MCU row is decoded, since that one overwrites the slot of row
        // my - 2, which row my - 1 may still blend with.
        if (my > 0) showrows(frame, t, my - 1, target);
        if (broken || reader.exhausted()) {
            showrows(frame, t, my, target);
            return 0;
        }
        // Once an MCU row starts at or below the clip's bottom, the later ones do too, so decoding
        // stops. Rows hidden above the clip must still be decoded, because the bit stream and DC
        // predictors run through them.
        if (!picturerowvisible(target, my * 8 * frame.vmax) && my * 8 * frame.vmax + target.yoffset >= target.clipheight)
            return 0;
    }
    // The loop shows only rows before the current one, so the last is left for here; rowof repeats
    // its bottom line in place of a row below.
    showrows(frame, t, frame.mcuheight - 1, target);
    return 0;
}

}  // namespace

// Walks the segments, collecting tables and the frame header, until the scan header, which checks
// that everything needed is present and hands over to decodescan. Only the first scan is decoded.
// Returns -1 for a file it refuses and 0 otherwise.
int decodejpeg(const uint8_t *file, size_t length, const PictureTarget &target) {
    if (length < 4 || file[0] != 0xFF || file[1] != 0xD8) return -1;
    // On the heap, as the eight Huffman tables and the other tables take many kilobytes.
    auto tables = std::make_unique<Tables>();
    Tables &t = *tables;
    std::memset(&t, 0, sizeof t);
    Frame frame{};
    bool haveframe = false, progressive = false;
    int32_t restartinterval = 0;
    size_t at = 2;
    while (at + 4 <= length) {
        if (file[at] != 0xFF) {
            at++;
            continue;
        }
        const uint8_t marker = file[at + 1];
        // Extra 0xFF bytes may pad the space before a marker; stepping one byte lets the last of
        // them pair with the marker code.
        if (marker == 0xFF) {
            at++;
            continue;
        }
        if (marker == 0xD9) break;
        // These markers stand alone with no length field, so reading a size after them would
        // misplace the walk.
        if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) {
            at += 2;
            continue;
        }
        const uint32_t size = be16(file + at + 2);
        // The size counts its own two bytes, so less than 2 is invalid. Passing this check is what
        // lets the branches below rely on `bodysize`.
        if (size < 2 || at + 2 + size > length) return -1;
        const uint8_t *body = file + at + 4;
        const uint32_t bodysize = size - 2;
        at += 2 + size;
        if (marker == 0xC0 || marker == 0xC1 || marker == 0xC2) {
            if (bodysize < 6 || body[0] != 8) return -1;
            // Only noted here; the refusal comes at the scan header, because decodescan handles
            // sequential data alone.
            progressive = marker == 0xC2;
            frame.height = be16(body + 1);
            frame.width = be16(body + 3);
            frame.count = body[5];
            if ((frame.count != 1 && frame.count != 3) || bodysize < 6 + 3u * frame.count) return -1;
            frame.hmax = frame.vmax = 1;
            for (int i = 0; i < frame.count; i++) {
                Component &c = frame.components[i];
                c.id = body[6 + i * 3];
                // With a single component an MCU is one block whatever factors the file gives, so
                // they are forced to 1.
                c.h = frame.count == 1 ? 1 : body[7 + i * 3] >> 4;
                c.v = frame.count == 1 ? 1 : body[7 + i * 3] & 15;
                c.quant = body[8 + i * 3];
                if (c.h < 1 || c.h > 4 || c.v < 1 || c.v > 4 || c.quant > 3) return -1;
                if (c.h > frame.hmax) frame.hmax = c.h;
                if (c.v > frame.vmax) frame.vmax = c.v;
            }
            haveframe = true;
        } else if ((marker >= 0xC3 && marker <= 0xCF) && marker != 0xC4 && marker != 0xC8 && marker != 0xCC) {
            return -1;  // lossless, hierarchical and arithmetic codings
        } else if (marker == 0xC4) {
            // One segment may hold several tables, each of 16 counts followed by as many values as
            // the counts add up to.
            for (uint32_t p = 0; p + 17 <= bodysize;) {
                const int kind = body[p] >> 4, number = body[p] & 15;
                int total = 0;
                for (int i = 0; i < 16; i++) total += body[p + 1 + i];
                if (kind > 1 || number > 3 || total > 256 || p + 17 + static_cast<uint32_t>(total) > bodysize) return -1;
                HuffmanTable &table = kind == 0 ? t.dc[number] : t.ac[number];
                if (!buildtable(table, body + p + 1, body + p + 17, total)) return -1;
                p += 17 + static_cast<uint32_t>(total);
            }
        } else if (marker == 0xDB) {
            for (uint32_t p = 0; p < bodysize;) {
                const int precision = body[p] >> 4, number = body[p] & 15;
                const uint32_t entrybytes = precision == 0 ? 1 : 2;
                if (precision > 1 || number > 3 || p + 1 + 64 * entrybytes > bodysize) return -1;
                for (int k = 0; k < 64; k++) {
                    const uint32_t q = entrybytes == 1 ? body[p + 1 + k] : be16(body + p + 1 + 2 * k);
                    const int natural = ZIGZAG[k], row = natural / 8, col = natural % 8;
                    const auto aan = [](int i) { return i == 0 ? 1.0 : std::cos(i * M_PI / 16) * std::sqrt(2.0); };
                    // Folding the AAN factors and the 1/8 in here lets decodeblock dequantise and
                    // scale with one multiplication per coefficient.
                    t.quant[number][natural] = static_cast<float>(q * aan(row) * aan(col) * 0.125);
                }
                t.quantdefined[number] = true;
                p += 1 + 64 * entrybytes;
            }
        } else if (marker == 0xDD) {
            if (bodysize < 2) return -1;
            restartinterval = static_cast<int32_t>(be16(body));
        } else if (marker == 0xDA) {
            if (!haveframe || progressive || frame.width == 0 || frame.height == 0) return -1;
            if (!picturesizeallowed(frame.width, frame.height)) return -1;
            // The scan must contain all the frame's components at once; planes sent in separate
            // scans are refused.
            if (!t.dc[0].defined || !t.ac[0].defined || bodysize < 1 || body[0] != frame.count ||
                bodysize < 1 + 2u * frame.count)
                return -1;
            for (int i = 0; i < frame.count; i++) {
                Component &c = frame.components[i];
                // The upsampler works with whole factors, so 2 beside a largest factor of 3 is
                // refused.
                if (frame.hmax % c.h != 0 || frame.vmax % c.v != 0) return -1;
                int found = -1;
                for (int j = 0; j < frame.count; j++)
                    if (body[1 + j * 2] == c.id) found = j;
                if (found < 0) return -1;
                c.dctable = body[2 + found * 2] >> 4;
                c.actable = body[2 + found * 2] & 15;
                if (c.dctable > 3 || c.actable > 3 || !t.dc[c.dctable].defined || !t.ac[c.actable].defined ||
                    !t.quantdefined[c.quant])
                    return -1;
            }
            // Rounded up so partial MCUs at the edges count. At width 100 with hmax 2 there are 7
            // MCUs; a chroma plane with h 1 is then 50 samples wide, with a stride of 56.
            frame.mcuwidth = (frame.width + 8 * frame.hmax - 1) / (8 * frame.hmax);
            frame.mcuheight = (frame.height + 8 * frame.vmax - 1) / (8 * frame.vmax);
            for (int i = 0; i < frame.count; i++) {
                Component &c = frame.components[i];
                c.width = (frame.width * c.h + frame.hmax - 1) / frame.hmax;
                c.height = (frame.height * c.v + frame.vmax - 1) / frame.vmax;
                c.stride = frame.mcuwidth * c.h * 8;
                c.ring.assign(static_cast<size_t>(c.stride * 8 * c.v * RINGROWS), 0);
                c.dcpredictor = 0;
            }
            // All three lines are sized even for a grey picture, because showrows takes their
            // pointers before it looks at the count.
            for (std::vector<uint8_t> &line : frame.lines) line.assign(static_cast<size_t>(frame.width), 128);
            frame.sums.assign(static_cast<size_t>(frame.mcuwidth * frame.hmax * 8), 0);
            buildcolourtables(t);
            return decodescan(file, length, at, frame, t, restartinterval, target);
        }
    }
    return haveframe ? 0 : -1;
}
