// The PNG decoder: chunk walk, the zlib stream across IDAT chunks, scanline filters, pixel formats.
#include "pictures/png.h"

#include <cstring>
#include <vector>

#include "pictures/inflate.h"

namespace {

// Decodes a PNG row by row without ever holding the whole image data. decodepng walks the chunks
// up to the first IDAT, collecting header, palette and transparency, then sets up a Stream and
// runs decodepass once, or once per Adam7 pass. decodepass pulls each row through readstream,
// which inflates into a sliding window and gets its input from nextidat; unfilter then restores
// the row and putrow draws it. The passes share one Stream, so they must run in order and each
// must read all its rows. Once the header is accepted, broken image data ends the drawing but not
// with an error.
constexpr uint8_t SIGNATURE[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
constexpr int64_t ROWBYTESLIMIT = 65535;
constexpr size_t STREAMBYTES = INFLATEWINDOWBYTES + 4 * 65536;  // window and room for a few rows

// The pixels one pass covers: {4, 0, 8, 8} takes columns 4, 12, 20 and so on of rows 0, 8, 16.
struct Adam7Pass {
    int xstart, ystart, xstep, ystep;
};
constexpr Adam7Pass ADAM7[7] = {{0, 0, 8, 8}, {4, 0, 8, 8}, {0, 4, 4, 8}, {2, 0, 4, 4},
                                {0, 2, 2, 4}, {1, 0, 2, 2}, {0, 1, 1, 2}};
// Lets a picture without interlacing go through decodepass as a single pass over every pixel.
constexpr Adam7Pass WHOLE = {0, 0, 1, 1};

uint32_t be32(const uint8_t *p) {
    return static_cast<uint32_t>(p[0]) << 24 | static_cast<uint32_t>(p[1]) << 16 | static_cast<uint32_t>(p[2]) << 8 | p[3];
}

bool istype(const uint8_t *chunk, const char *type) { return std::memcmp(chunk + 4, type, 4) == 0; }

struct Header {
    // 64 bits hold any stored 32-bit size without a sign change and keep the row size products
    // from overflowing.
    int64_t width, height;
    int depth, colourtype, interlace;
    // Samples per pixel; filled in after headerallowed has accepted the colour type, which is the
    // index into the table.
    int channels;
};

// The image data: the chunks after the first IDAT are walked as the stream asks for them.
struct Stream {
    const uint8_t *file;
    size_t length;
    size_t nextchunk;  // offset of the chunk after the one being read
    // Its refillcontext points back at this Stream, so the Stream must stay where it is once
    // decoding has been set up.
    InflateRec state;
    std::vector<uint8_t> window;
    // Offset in the window of the first byte not yet handed out; it never passes
    // state.outputposition and moves back when the window slides.
    size_t readposition;
};

// The refill callback of the inflater: points it at the body of the next IDAT chunk, or returns
// false when there is none.
bool nextidat(InflateRec &state) {
    Stream &stream = *static_cast<Stream *>(state.refillcontext);
    while (stream.nextchunk + 12 <= stream.length) {
        const uint8_t *chunk = stream.file + stream.nextchunk;
        const uint32_t size = be32(chunk);
        // The IDAT chunks must follow one another, so another chunk type ends the data, as does a
        // size that runs past the file.
        if (size > stream.length - stream.nextchunk - 12 || !istype(chunk, "IDAT")) return false;
        stream.nextchunk += 12 + static_cast<size_t>(size);
        // An empty IDAT is legal but would give the inflater no input, so the search goes on.
        if (size == 0) continue;
        state.input = chunk + 8;
        state.inputsize = size;
        state.inputposition = 0;
        return true;
    }
    return false;
}

// Fills `out` with the next `count` decoded bytes; false when the stream ends or breaks first.
bool readstream(Stream &stream, uint8_t *out, size_t count) {
    InflateRec &state = stream.state;
    while (count > 0) {
        // Bytes already decoded go out first, even when the stream has since ended or failed.
        if (stream.readposition < state.outputposition) {
            size_t n = state.outputposition - stream.readposition;
            if (n > count) n = count;
            std::memcpy(out, stream.window.data() + stream.readposition, n);
            stream.readposition += n;
            out += n;
            count -= n;
            continue;
        }
        if (state.stage == InflateStage::done || state.stage == InflateStage::failed) return false;
        // Everything in the window has been read by now, so a full one can slide; the read offset
        // moves back by the same distance.
        if (state.outputposition == stream.window.size()) stream.readposition -= inflateslide(state);
        const size_t before = state.outputposition;
        // An error that still produced bytes is not final here: the next round hands those out
        // first.
        if (inflateoutput(state, stream.window.size()) < 0 && state.outputposition == before) return false;
    }
    return true;
}

// Picks whichever of left, above and upper left is nearest to a + b - c, ties going in that order.
// With 50, 60 and 40 the estimate is 70, the distances are 20, 10 and 30, and 60 is returned.
uint8_t paeth(int a, int b, int c) {
    const int p = a + b - c;
    const int pa = p > a ? p - a : a - p, pb = p > b ? p - b : b - p, pc = p > c ? p - c : c - p;
    if (pa <= pb && pa <= pc) return static_cast<uint8_t>(a);
    return static_cast<uint8_t>(pb <= pc ? b : c);
}

// Undoes one row's filter in place; `previous` is the row above (zeros for the first).
bool unfilter(uint8_t type, uint8_t *row, const uint8_t *previous, size_t bytes, size_t step) {
    switch (type) {
    case 0: return true;
    case 1:
        // Runs forwards because each byte needs its already restored left neighbour; the first
        // pixel has none and stays as stored.
        for (size_t i = step; i < bytes; i++) row[i] = static_cast<uint8_t>(row[i] + row[i - step]);
        return true;
    case 2:
        for (size_t i = 0; i < bytes; i++) row[i] = static_cast<uint8_t>(row[i] + previous[i]);
        return true;
    case 3:
        for (size_t i = 0; i < bytes; i++) {
            const int left = i >= step ? row[i - step] : 0;
            // The sum is taken as int so it keeps its ninth bit: 200 and 100 average to 150.
            row[i] = static_cast<uint8_t>(row[i] + ((left + previous[i]) >> 1));
        }
        return true;
    case 4:
        for (size_t i = 0; i < bytes; i++) {
            const int left = i >= step ? row[i - step] : 0, upleft = i >= step ? previous[i - step] : 0;
            row[i] = static_cast<uint8_t>(row[i] + paeth(left, previous[i], upleft));
        }
        return true;
    default: return false;
    }
}

struct Colours {
    uint32_t palette[256];  // PLTE or the grey levels, with tRNS alphas
    bool keyed;             // type 2 with a tRNS colour
    uint32_t key;           // that colour as 0x00RRGGBB
};

// Writes one decoded row of a pass.
void putrow(const Header &header, const Colours &colours, const uint8_t *row, int64_t width, int64_t y,
            const Adam7Pass &pass, const PictureTarget &target) {
    // A row outside the clip is only left undrawn; it was decoded all the same because the next
    // row's filter may refer to it.
    if (!picturerowvisible(target, y)) return;
    int64_t first = 0, end = width;
    // picturecolumns counts picture columns, which match the pass columns only at step 1; other
    // passes rely on the clipping in putpicturepixel.
    if (pass.xstep == 1) picturecolumns(target, width, first, end);
    for (int64_t i = first; i < end; i++) {
        const int64_t x = pass.xstart + i * pass.xstep;
        uint32_t argb;
        switch (header.colourtype) {
        case 2: {
            const uint8_t *p = row + i * 3;
            const uint32_t rgb = argbof(0, p[0], p[1], p[2]);
            argb = rgb | (colours.keyed && rgb == colours.key ? 0u : 0xFF000000u);
            break;
        }
        case 6: argb = argbof(row[i * 4 + 3], row[i * 4], row[i * 4 + 1], row[i * 4 + 2]); break;
        case 4: argb = argbof(row[i * 2 + 1], row[i * 2], row[i * 2], row[i * 2]); break;
        default: {
            const int depth = header.depth;
            const int64_t bit = i * depth;
            // Pixels are packed from the high bit down. At depth 2, pixel 5 starts at bit 10, so
            // it is in byte 1 with a shift of 8 - 2 - 2 = 4.
            const int shift = 8 - depth - static_cast<int>(bit & 7);
            const int index = (row[bit >> 3] >> shift) & ((1 << depth) - 1);
            argb = colours.palette[index];
            break;
        }
        }
        putpicturepixel(target, x, y, argb);
    }
}

// Decodes the rows of one pass (the whole picture when not interlaced).
void decodepass(Stream &stream, const Header &header, const Colours &colours, const Adam7Pass &pass,
                const PictureTarget &target, bool stopbelowclip, std::vector<uint8_t> &rows) {
    // Rounds up, so a started step counts: width 10 in the pass {4, 0, 8, 8} gives 13 / 8 = 1
    // column, width 3 gives 6 / 8 = 0.
    const int64_t width = (header.width - pass.xstart + pass.xstep - 1) / pass.xstep;
    const int64_t height = (header.height - pass.ystart + pass.ystep - 1) / pass.ystep;
    // An empty pass has no bytes in the stream, not even filter bytes, so nothing may be read for
    // it.
    if (width <= 0 || height <= 0) return;
    const int bits = header.channels * header.depth;
    const size_t bytes = static_cast<size_t>((width * bits + 7) / 8);
    // Filters look back one whole pixel, or one byte when several pixels share it.
    const size_t step = bits >= 8 ? static_cast<size_t>(bits / 8) : 1;
    uint8_t *previous = rows.data();
    // Each row has its filter byte in front. The buffer is sized for the full picture width, so
    // the narrower pass rows fit too.
    uint8_t *current = rows.data() + bytes + 1;
    // The first row of every pass is filtered against zeros, not against the last row of the pass
    // before.
    std::memset(previous, 0, bytes + 1);
    for (int64_t j = 0; j < height; j++) {
        const int64_t y = pass.ystart + j * pass.ystep;
        if (!readstream(stream, current, bytes + 1) || !unfilter(current[0], current + 1, previous + 1, bytes, step))
            return;
        putrow(header, colours, current + 1, width, y, pass, target);
        // Nothing below can be visible, so the rest need not be inflated. Interlaced pictures
        // can't stop here: the next pass starts where this one ends in the stream.
        if (stopbelowclip && y + target.yoffset + 1 >= target.clipheight) return;
        uint8_t *swap = previous;
        previous = current;
        current = swap;
    }
}

bool headerallowed(const Header &h) {
    // A 0 marks the colour types that don't exist; the test for types above 6 has to come before
    // the lookup.
    static constexpr int CHANNELS[7] = {1, 0, 3, 1, 2, 0, 4};
    if (!picturesizeallowed(h.width, h.height) || h.colourtype > 6 || CHANNELS[h.colourtype] == 0 || h.interlace > 1)
        return false;
    if (h.depth != 1 && h.depth != 2 && h.depth != 4 && h.depth != 8) return false;
    // Depths below 8 go only with grey and palette pictures.
    return h.depth == 8 || h.colourtype == 0 || h.colourtype == 3;
}

}  // namespace

int decodepng(const uint8_t *file, size_t length, const PictureTarget &target) {
    if (length < 8 || std::memcmp(file, SIGNATURE, 8) != 0) return -1;
    Header header{};
    bool haveheader = false;
    Colours colours{};
    for (uint32_t &entry : colours.palette) entry = 0xFF000000u;
    const uint8_t *transparency = nullptr;
    uint32_t transparencybytes = 0;
    size_t at = 8;
    while (at + 12 <= length) {
        const uint8_t *chunk = file + at;
        const uint32_t size = be32(chunk);
        // Holds for every chunk walked here, so the reads from its body need no check against the
        // file's end.
        if (size > length - at - 12) return -1;
        const uint8_t *body = chunk + 8;
        if (istype(chunk, "IHDR")) {
            if (size < 13) return -1;
            header = {be32(body), be32(body + 4), body[8], body[9], body[12], 0};
            if (body[10] != 0 || body[11] != 0 || header.width > INT32_MAX || header.height > INT32_MAX ||
                !headerallowed(header))
                return -1;
            static constexpr int CHANNELS[7] = {1, 0, 3, 1, 2, 0, 4};
            header.channels = CHANNELS[header.colourtype];
            // At 8 bits with four channels, 16384 pixels take 65536 bytes and are refused, though
            // the width alone is allowed.
            if ((header.width * header.channels * header.depth + 7) / 8 > ROWBYTESLIMIT) return -1;
            haveheader = true;
        } else if (istype(chunk, "PLTE")) {
            for (uint32_t i = 0; i < size / 3 && i < 256; i++)
                colours.palette[i] = argbof(255, body[i * 3], body[i * 3 + 1], body[i * 3 + 2]);
        } else if (istype(chunk, "tRNS")) {
            // Only remembered here, because the grey levels written to the palette after the loop
            // would overwrite its alphas.
            transparency = body;
            transparencybytes = size;
        } else if (istype(chunk, "IDAT")) {
            break;
        } else if (istype(chunk, "IEND")) {
            return haveheader ? 0 : -1;
        }
        at += 12 + static_cast<size_t>(size);
    }
    if (!haveheader) return -1;
    if (at + 12 > length) return 0;

    if (header.colourtype == 0 || header.colourtype == 4) {
        const int levels = 1 << header.depth;
        for (int l = 0; l < levels; l++) {
            // 255 divides evenly by 1, 3, 15 and 255, so white is exact: depth 2 gives 0, 85, 170
            // and 255.
            const auto grey = static_cast<uint32_t>(l * (255 / (levels - 1)));
            colours.palette[l] = argbof(255, grey, grey, grey);
        }
    }
    if (transparency != nullptr) {
        if (header.colourtype == 3) {
            // Palette entries beyond the end of tRNS stay opaque.
            for (uint32_t i = 0; i < transparencybytes && i < 256; i++)
                colours.palette[i] = (colours.palette[i] & 0x00FFFFFFu) | static_cast<uint32_t>(transparency[i]) << 24;
        } else if (header.colourtype == 0 && transparencybytes >= 2) {
            const int level = transparency[0] << 8 | transparency[1];
            if (level < (1 << header.depth)) colours.palette[level] &= 0x00FFFFFFu;
        } else if (header.colourtype == 2 && transparencybytes >= 6 && transparency[0] == 0 && transparency[2] == 0 &&
                   transparency[4] == 0) {
            colours.keyed = true;
            colours.key = argbof(0, transparency[1], transparency[3], transparency[5]);
        }
    }

    Stream stream{file, length, at, {}, std::vector<uint8_t>(STREAMBYTES), 0};
    // Starts without input, so even the zlib header comes through the refill, which must be set
    // before it is read.
    inflatestart(stream.state, nullptr, 0, stream.window.data());
    stream.state.refill = nextidat;
    stream.state.refillcontext = &stream;
    if (inflateskipzlibheader(stream.state) != 0) return 0;
    const size_t rowbytes = static_cast<size_t>((header.width * header.channels * header.depth + 7) / 8);
    std::vector<uint8_t> rows(2 * (rowbytes + 1));
    if (header.interlace == 0) {
        decodepass(stream, header, colours, WHOLE, target, true, rows);
    } else {
        for (const Adam7Pass &pass : ADAM7) decodepass(stream, header, colours, pass, target, false, rows);
    }
    return 0;
}
