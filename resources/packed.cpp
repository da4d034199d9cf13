// Packed record streams: the LZW block packer and unpacker, and the delta framing of record arrays.
#include "resources/packed.h"

#include <algorithm>
#include <cstring>

#include "resources/cache.h"
#include "resources/groupfiles.h"

// Turns arrays of records into length-prefixed LZW blocks and back. Writing gathers byte
// differences between neighbouring records, packs each full block and writes it to a FILE; reading
// takes blocks from a resource handle, unpacks them and adds the differences up again. Both
// directions share five scratch buffers in the memory cache, so a call must hold them before it
// fetches their addresses, and nested calls keep the outer hold. Packer and unpacker grow the same
// code table in step, one entry per code, so the table itself is not stored.
uint8_t *packworkbuffers[PACKWORKBUFFERS] = {};
// The cache keeps pointers to these bytes and to the buffer pointers above, so both need static
// storage.
uint8_t packworklocks[PACKWORKBUFFERS] = {};

namespace {

constexpr int ROOTCODES = 256;
// Equals CACHELOCKPERMANENT, so a buffer in use is neither evicted nor aged.
constexpr uint8_t WORKLOCKBUSY = 200;
// The cheapest lock to evict that still counts as placed; 0 would mean free.
constexpr uint8_t WORKLOCKIDLE = 1;

// Roles change with direction: LINKWORK holds first children when packing and prefixes when
// unpacking, SIBLINGWORK holds siblings or entry bytes plus the reversal area, and UNPACKEDWORK
// holds entry bytes or the output. PACKEDWORK and GATHERWORK are left alone by the codec, so they
// can carry its input and output.
enum WorkBuffer { PACKEDWORK, LINKWORK, SIBLINGWORK, GATHERWORK, UNPACKEDWORK };

int workdepth = 0;  // nesting of calls holding the work buffers

// Raises the locks of the buffers still placed before placing the others, so that placing one
// never evicts another.
void holdworkbuffers() {
    if (workdepth++ > 0) return;
    for (int i = 0; i < PACKWORKBUFFERS; ++i)
        if (cacheholds(&packworkbuffers[i])) packworklocks[i] = WORKLOCKBUSY;
    // Buffers lost to eviction, or forgotten by initcache, are placed again here with undefined
    // contents.
    for (int i = 0; i < PACKWORKBUFFERS; ++i) {
        if (cacheholds(&packworkbuffers[i])) continue;
        packworklocks[i] = WORKLOCKBUSY;
        allocache(&packworkbuffers[i], PACKWORKBYTES[i], &packworklocks[i]);
    }
}

// Only the outermost release lowers the locks; the buffers stay placed, so the next call can often
// reuse them.
void releaseworkbuffers() {
    if (--workdepth > 0) return;
    for (uint8_t &lock : packworklocks) lock = WORKLOCKIDLE;
}

// Holds the work buffers for one call.
struct WorkHold {
    WorkHold() { holdworkbuffers(); }
    ~WorkHold() { releaseworkbuffers(); }
    // A copy would run the destructor twice for one hold and unlock buffers still in use.
    WorkHold(const WorkHold &) = delete;
    WorkHold &operator=(const WorkHold &) = delete;
};

int16_t *worktable(WorkBuffer which) { return reinterpret_cast<int16_t *>(packworkbuffers[which]); }

// Low byte first and sign-extended: FF FF gives -1, so values of 0x8000 and up fail the callers'
// lower bounds.
int32_t get16(const uint8_t *bytes) { return static_cast<int16_t>(bytes[0] | bytes[1] << 8); }
void put16(uint8_t *bytes, int32_t value) {
    bytes[0] = static_cast<uint8_t>(value);
    bytes[1] = static_cast<uint8_t>(value >> 8);
}

// The code width state: m the next free code, a the smallest power of two at least m, w = log2 a.
struct CodeWidth {
    int32_t next = ROOTCODES, limit = ROOTCODES, bits = 8;
    // Bits code c takes: one fewer when its top bit could not be set below `next`.
    int32_t width(int32_t code) const {
        // With next = 257, limit is 512 and half 256: code 5 has low bits 5 > 0, since 5 + 256
        // would not exist yet, and takes 8 bits. Codes 0 and 256 share low bits 0 and need all 9
        // to be told apart.
        const int32_t half = limit >> 1;
        return (code & (half - 1)) > ((next - 1) & (half - 1)) ? bits - 1 : bits;
    }
    void advance() {
        if (++next > limit) {
            limit <<= 1;
            ++bits;
        }
    }
};

// ORs the bits in, lowest first, so the target bytes must be zero beforehand. The mask drops the
// top bit of a short code.
void putbits(uint8_t *stream, int32_t &position, int32_t value, int32_t count) {
    uint8_t *at = stream + (position >> 3);
    const uint32_t shifted = static_cast<uint32_t>(value & ((1 << count) - 1)) << (position & 7);
    at[0] |= static_cast<uint8_t>(shifted);
    at[1] |= static_cast<uint8_t>(shifted >> 8);
    at[2] |= static_cast<uint8_t>(shifted >> 16);
    position += count;
}

// The stream's bits from `position` on, bytes past its end read as 0.
uint32_t peekbits(const uint8_t *stream, int32_t streambytes, int32_t position) {
    const int32_t first = position >> 3;
    uint32_t value = 0;
    for (int32_t i = 0; i < 3; ++i)
        if (first + i < streambytes) value |= static_cast<uint32_t>(stream[first + i]) << (8 * i);
    return value >> (position & 7);
}

}  // namespace

// Needs length of at least 1, as the first byte is read unchecked. Overwrites UNPACKEDWORK, and
// with it any earlier unpackblock result.
int32_t packblock(const uint8_t *input, int32_t length, uint8_t *output) {
    const WorkHold hold;
    int16_t *firstchild = worktable(LINKWORK);
    int16_t *nextsibling = worktable(SIBLINGWORK);
    uint8_t *codebyte = packworkbuffers[UNPACKEDWORK];
    // Only the roots need clearing; later entries get their links when they are created.
    std::fill(firstchild, firstchild + ROOTCODES, int16_t{-1});
    std::memset(output, 0, static_cast<size_t>(std::min(PACKEDBLOCKLIMIT, length + 16)));

    uint8_t *stream = output + PACKHEADERBYTES;
    // Once the codes take as many bits as the input, the raw form is certain to win, so packing
    // stops early.
    const int32_t bitbudget = 8 * length;
    int32_t position = 0, bitsused = 0, code = 0;
    CodeWidth width;
    while (true) {
        code = input[position++];
        while (position < length) {
            // Follows the children of the current string as far as the input matches, giving the
            // longest known string.
            int32_t child = firstchild[code];
            while (child >= 0 && codebyte[child] != input[position]) child = nextsibling[child];
            if (child < 0) break;
            code = child;
            ++position;
        }
        const int32_t entry = width.next;
        codebyte[entry] = position < length ? input[position] : 0;
        firstchild[entry] = -1;
        nextsibling[entry] = firstchild[code];
        firstchild[code] = static_cast<int16_t>(entry);
        // The width must be taken before advance, because the reader decodes this code before it
        // counts the new entry.
        putbits(stream, bitsused, code, width.width(code));
        width.advance();
        if (position >= length || bitsused >= bitbudget) break;
    }
    // The last code once more: never read back, it keeps the reader's look-ahead inside the block.
    putbits(stream, bitsused, code, width.width(code));

    // The 32 bits are the header; adding 7 rounds up to whole bytes.
    const int32_t packedlength = (32 + bitsused + 7) / 8;
    put16(output, length);
    if (packedlength < length) {
        // The final next is 256 plus the number of codes and tells the reader where to stop; 0
        // marks a raw block.
        put16(output + 2, width.next);
        return packedlength;
    }
    put16(output + 2, 0);
    std::memcpy(stream, input, static_cast<size_t>(length));
    return length + PACKHEADERBYTES;
}

// Leaves the bytes in UNPACKEDWORK and returns their number, or -1 for a malformed block, when the
// buffer may be partly overwritten.
int32_t unpackblock(const uint8_t *packed, int32_t packedlength) {
    if (packedlength < PACKHEADERBYTES + 1 || packedlength > PACKEDBLOCKLIMIT) return -1;
    const int32_t length = get16(packed), codecount = get16(packed + 2);
    if (length < 1 || length > PACKBLOCKLIMIT) return -1;
    const WorkHold hold;
    uint8_t *out = packworkbuffers[UNPACKEDWORK];
    const uint8_t *stream = packed + PACKHEADERBYTES;
    const int32_t streambytes = packedlength - PACKHEADERBYTES;
    if (codecount == 0) {
        if (streambytes != length) return -1;
        std::memcpy(out, stream, static_cast<size_t>(length));
        return length;
    }
    // Every code yields at least one byte, so a block of n bytes has at most n codes.
    if (codecount <= ROOTCODES || codecount > ROOTCODES + length) return -1;

    int16_t *prefix = worktable(LINKWORK);
    uint8_t *entrybyte = packworkbuffers[SIBLINGWORK];
    uint8_t *reversed = entrybyte + PACKCODELIMIT;
    const int32_t streambits = 8 * streambytes;
    int32_t position = 0, produced = 0;
    CodeWidth width;
    while (width.next < codecount) {
        const uint32_t bits = peekbits(stream, streambytes, position);
        const int32_t full = static_cast<int32_t>(bits & ((1u << width.bits) - 1));
        const int32_t half = width.limit >> 1;
        const int32_t low = full & (half - 1);
        // Mirrors CodeWidth::width: if setting the top bit would name a code not yet made, the
        // writer left that bit out, and it belongs to the next code.
        const bool shortcode = low > ((width.next - 1) & (half - 1));
        const int32_t code = shortcode ? low : full;
        position += shortcode ? width.bits - 1 : width.bits;
        if (position > streambits || code >= width.next) return -1;

        const int32_t entry = width.next;
        prefix[entry] = static_cast<int16_t>(code);
        int32_t depth = 0;
        int32_t walk = code;
        // Walks from last byte to first, hence the reversal. It ends because each prefix is
        // smaller than its entry.
        while (walk >= ROOTCODES) {
            reversed[depth++] = entrybyte[walk];
            walk = prefix[walk];
        }
        reversed[depth++] = static_cast<uint8_t>(walk);
        // Checked before copying, so a bad block cannot write past the stated length.
        if (depth > length - produced) return -1;
        while (depth > 0) out[produced++] = reversed[--depth];
        // The string's first byte ends the previous entry and, until the next code, this one.
        const auto first = static_cast<uint8_t>(walk);
        if (entry > ROOTCODES) entrybyte[entry - 1] = first;
        // This guess matters when the next code is this very entry. For "aaa" the codes are 97 and
        // 256: entry 256 gets a provisional 'a', so code 256 already yields "aa".
        entrybyte[entry] = first;
        width.advance();
    }
    return produced == length ? length : -1;
}

// Good until the next pack or unpack, or until a cache placement evicts the buffer; hold the
// buffers while reading it.
const uint8_t *unpackedblock() { return packworkbuffers[UNPACKEDWORK]; }

namespace {

// The framing of an array: records of `size` bytes, or single bytes for records too big for a block.
struct Framing {
    int32_t size, total, perblock;
};

// Rounding perblock down keeps records from straddling blocks. The size limit keeps the callers'
// 32-bit products from overflowing.
bool frame(int32_t size, int32_t count, Framing &framing) {
    if (size < 1 || count < 0) return false;
    int64_t total = count;
    int64_t recordsize = size;
    if (size > PACKBLOCKLIMIT) {
        total *= size;
        recordsize = 1;
    }
    // The first record always goes, even of an empty array: one byte of a split record.
    if (total < 1) total = 1;
    if (total * recordsize > INT32_MAX) return false;
    framing = {static_cast<int32_t>(recordsize), static_cast<int32_t>(total),
               PACKBLOCKLIMIT / static_cast<int32_t>(recordsize)};
    return true;
}

// The caller must hold the buffers and have filled GATHERWORK with length bytes.
void flushblock(int32_t length, FILE *file) {
    uint8_t *packed = packworkbuffers[PACKEDWORK];
    const int32_t packedlength = packblock(packworkbuffers[GATHERWORK], length, packed);
    uint8_t prefix[PACKLENGTHBYTES];
    put16(prefix, packedlength);
    std::fwrite(prefix, 1, PACKLENGTHBYTES, file);
    std::fwrite(packed, 1, static_cast<size_t>(packedlength), file);
}

}  // namespace

// Even with count 0 one record, or one byte of a split one, is read from records, so the pointer
// must be valid.
void writepacked(const void *records, int32_t size, int32_t count, FILE *file) {
    Framing framing{};
    if (!frame(size, count, framing)) return;
    const WorkHold hold;
    const auto *bytes = static_cast<const uint8_t *>(records);
    uint8_t *gather = packworkbuffers[GATHERWORK];
    const size_t recordbytes = static_cast<size_t>(framing.size);
    int32_t filled = 0;
    for (int32_t i = 0; i < framing.total; ++i) {
        const uint8_t *record = bytes + static_cast<size_t>(i) * recordbytes;
        uint8_t *into = gather + static_cast<size_t>(filled) * recordbytes;
        if (i == 0) {
            std::memcpy(into, record, recordbytes);
        } else {
            // Differences wrap modulo 256 and run on across block borders: bytes 10, 12, 11 become
            // 10, 2, 255. A block can therefore only be decoded after those before it.
            for (size_t b = 0; b < recordbytes; ++b)
                into[b] = static_cast<uint8_t>(record[b] - record[b - recordbytes]);
        }
        if (++filled == framing.perblock || i + 1 == framing.total) {
            flushblock(filled * framing.size, file);
            filled = 0;
        }
    }
}

// Returns count, or -1 on a short read or bad block, leaving the records of earlier blocks filled
// in. A count of 0 still consumes a block and stores one unit, so records needs room for it.
int32_t readpacked(void *records, int32_t size, int32_t count, int handle) {
    Framing framing{};
    if (!frame(size, count, framing)) return -1;
    const WorkHold hold;
    auto *bytes = static_cast<uint8_t *>(records);
    uint8_t *packed = packworkbuffers[PACKEDWORK];
    const size_t recordbytes = static_cast<size_t>(framing.size);
    for (int32_t first = 0; first < framing.total; first += framing.perblock) {
        const int32_t inblock = std::min(framing.perblock, framing.total - first);
        uint8_t prefix[PACKLENGTHBYTES];
        if (readresource(handle, prefix, PACKLENGTHBYTES) != PACKLENGTHBYTES) return -1;
        const int32_t packedlength = get16(prefix);
        if (packedlength < PACKHEADERBYTES + 1 || packedlength > PACKEDBLOCKLIMIT) return -1;
        if (readresource(handle, packed, packedlength) != packedlength) return -1;
        // The block must hold exactly the records expected here, so size and count have to match
        // those used for writing.
        if (unpackblock(packed, packedlength) != inblock * framing.size) return -1;
        const uint8_t *deltas = unpackedblock();
        for (int32_t r = 0; r < inblock; ++r) {
            const int32_t i = first + r;
            uint8_t *record = bytes + static_cast<size_t>(i) * recordbytes;
            const uint8_t *delta = deltas + static_cast<size_t>(r) * recordbytes;
            if (i == 0) {
                std::memcpy(record, delta, recordbytes);
            } else {
                // Undoes the wrapped differences: 12 + 255 = 267 is stored as 11. The preceding
                // record must already be restored.
                for (size_t b = 0; b < recordbytes; ++b)
                    record[b] = static_cast<uint8_t>(record[b - recordbytes] + delta[b]);
            }
        }
    }
    return count;
}
