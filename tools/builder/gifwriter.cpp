// GIF writer: screen descriptor, colour table, graphic control extension, image and its LZW data.
#include "tools/builder/gifwriter.h"

#include <map>
#include <utility>

namespace {

// Writes a one-image GIF byte by byte: descriptors, a colour table padded to a power of two, and
// LZW data cut into short sub-blocks. encodegif puts the pixels in file order with roworder and
// passes them to lzw, which packs its codes of growing size through CodeWriter. The table size and
// the starting code size both come from tablebits and have to change together.
constexpr int CODELIMIT = 4096;

// Packs codes low bit first: a new code goes above the waiting bits and full bytes leave from the
// bottom. At most 7 bits wait between calls, so a 12-bit code needs 19 of the 32.
struct CodeWriter {
    ByteBuffer bytes;
    uint32_t bits = 0;
    int count = 0;
    void put(int code, int size) {
        bits |= static_cast<uint32_t>(code) << count;
        count += size;
        while (count >= 8) {
            bytes.push_back(static_cast<uint8_t>(bits));
            bits >>= 8;
            count -= 8;
        }
    }
    // Pads the last byte with zero bits, so it belongs after the final code; used earlier it would
    // shift the codes that follow.
    void flush() {
        if (count > 0) bytes.push_back(static_cast<uint8_t>(bits));
        bits = 0;
        count = 0;
    }
};

// Codes grow when the next free code passes the current size, one step after the decoder's
// view of the table, which adds each entry a code later than the encoder.
ByteBuffer lzw(const std::vector<uint8_t> &values, int minimum) {
    // With a minimum of 2, clear is 4, end is 5 and the first free code is 6.
    const int clear = 1 << minimum, end = clear + 1;
    CodeWriter writer;
    std::map<std::pair<int, int>, int> table;
    int size = minimum + 1, next = end + 1;
    writer.put(clear, size);
    // The code of the longest known string that ends at the current pixel, not yet written; -1
    // until the first pixel.
    int current = -1;
    for (uint8_t value : values) {
        if (current < 0) {
            current = value;
            continue;
        }
        const auto found = table.find({current, value});
        if (found != table.end()) {
            current = found->second;
            continue;
        }
        writer.put(current, size);
        table[{current, value}] = next++;
        // With a minimum of 2, codes start at 3 bits. Adding entry 8 makes next 9, more than 8, so
        // the following codes take 4 bits.
        if (next > (1 << size) && size < 12) size++;
        // The table is full before a 13-bit code could arise. The clear code still goes out in the
        // old size, and the reset follows it.
        if (next == CODELIMIT) {
            writer.put(clear, size);
            table.clear();
            size = minimum + 1;
            next = end + 1;
        }
        // The pixel that broke the match starts the next string, also after a clear, so none is
        // lost.
        current = value;
    }
    // An image without pixels yields just the clear and end codes.
    if (current >= 0) writer.put(current, size);
    writer.put(end, size);
    writer.flush();
    return writer.bytes;
}

// The n-th row of the file: interlaced images store every 8th row from 0, then from 4, every
// 4th from 2 and every 2nd from 1.
std::vector<int> roworder(int height, bool interlaced) {
    std::vector<int> rows;
    if (!interlaced) {
        for (int y = 0; y < height; y++) rows.push_back(y);
        return rows;
    }
    // A height of 10 gives rows 0, 8, 4, 2, 6, 1, 3, 5, 7, 9.
    const int starts[4] = {0, 4, 2, 1}, steps[4] = {8, 8, 4, 2};
    for (int pass = 0; pass < 4; pass++)
        for (int y = starts[pass]; y < height; y += steps[pass]) rows.push_back(y);
    return rows;
}

}  // namespace

ByteBuffer encodegif(const IndexedPicture &image, const GifOptions &options) {
    if (image.palette.size() > 256) return {};
    // The table has 2 << tablebits entries: 5 colours give tablebits 2 and a table of 8, filled up
    // with black.
    int tablebits = 0;
    while ((2 << tablebits) < static_cast<int>(image.palette.size())) tablebits++;
    // GIF has no minimum code size below 2, so two-colour images use 2 as well.
    const int minimum = tablebits + 1 < 2 ? 2 : tablebits + 1;
    ByteBuffer table;
    for (int i = 0; i < (2 << tablebits); i++) {
        const uint32_t colour = i < static_cast<int>(image.palette.size()) ? image.palette[i] : 0;
        putbyte(table, static_cast<uint8_t>(colour >> 16));
        putbyte(table, static_cast<uint8_t>(colour >> 8));
        putbyte(table, static_cast<uint8_t>(colour));
    }
    ByteBuffer out;
    for (char c : std::string("GIF89a")) putbyte(out, static_cast<uint8_t>(c));
    putle16(out, options.screenwidth > 0 ? options.screenwidth : image.width);
    putle16(out, options.screenheight > 0 ? options.screenheight : image.height);
    // The top bit announces a global table and the low three bits give its size; with a local
    // table both are left to the image descriptor.
    putbyte(out, static_cast<uint8_t>(options.localtable ? 0x70 : 0xF0 | tablebits));
    putbyte(out, static_cast<uint8_t>(options.background));
    putbyte(out, 0);
    if (!options.localtable) putbytes(out, table.data(), table.size());
    // The control extension applies to the image after it, so it has to precede the descriptor.
    if (options.transparent >= 0) {
        const uint8_t control[] = {0x21, 0xF9, 4, 1, 0, 0, static_cast<uint8_t>(options.transparent), 0};
        putbytes(out, control, sizeof control);
    }
    putbyte(out, 0x2C);
    putle16(out, options.left);
    putle16(out, options.top);
    putle16(out, image.width);
    putle16(out, image.height);
    putbyte(out, static_cast<uint8_t>((options.localtable ? 0x80 | tablebits : 0) | (options.interlaced ? 0x40 : 0)));
    if (options.localtable) putbytes(out, table.data(), table.size());
    std::vector<uint8_t> values;
    for (int y : roworder(image.height, options.interlaced))
        values.insert(values.end(), image.indices.begin() + static_cast<long>(y) * image.width,
                      image.indices.begin() + static_cast<long>(y + 1) * image.width);
    const ByteBuffer data = lzw(values, minimum);
    putbyte(out, static_cast<uint8_t>(minimum));
    // A sub-block starts with its length in one byte, hence the cut at 255; the zero length after
    // the loop ends the data.
    for (size_t at = 0; at < data.size(); at += 255) {
        const size_t count = data.size() - at < 255 ? data.size() - at : 255;
        putbyte(out, static_cast<uint8_t>(count));
        putbytes(out, data.data() + at, count);
    }
    putbyte(out, 0);
    putbyte(out, 0x3B);
    return out;
}
