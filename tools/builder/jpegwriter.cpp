// JPEG writer of flat blocks: quantisers of 1, the standard luminance DC code, an AC code that
// holds only the end of block.
#include "tools/builder/jpegwriter.h"

#include <cmath>

namespace {

// Encodes a picture as a baseline JPEG whose 8 × 8 blocks are single colours. encodejpegflat
// writes the header segments, then for each block and component the change of the mean since the
// block before, through EntropyWriter. The components share one quantiser table and one pair of
// Huffman tables. dccode derives its codes from the same two arrays that are written to the file,
// which keeps the data and the stored table in step.
constexpr uint8_t DCCOUNTS[16] = {0, 1, 5, 1, 1, 1, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0};
constexpr uint8_t DCVALUES[12] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11};

// JPEG stores its 16-bit fields high byte first.
void putbe16(ByteBuffer &out, int value) {
    putbyte(out, static_cast<uint8_t>(value >> 8));
    putbyte(out, static_cast<uint8_t>(value));
}

// The length passed in covers the payload alone; JPEG also counts the two bytes of the length
// field, which are added here.
void putmarker(ByteBuffer &out, uint8_t marker, int length) {
    putbyte(out, 0xFF);
    putbyte(out, marker);
    putbe16(out, length + 2);
}

// Packs bits high bit first, the order JPEG uses. It holds a reference to the output, so marker
// bytes may be written directly to the buffer, but only after align, or the waiting bits would
// land behind them.
struct EntropyWriter {
    ByteBuffer &out;
    uint32_t bits = 0;
    int count = 0;
    void put(uint32_t value, int length) {
        for (int i = length - 1; i >= 0; i--) {
            bits = bits << 1 | ((value >> i) & 1);
            if (++count == 8) {
                putbyte(out, static_cast<uint8_t>(bits));
                // FF starts a marker, so a data byte of that value is followed by a zero that
                // decoders drop.
                if ((bits & 255) == 0xFF) putbyte(out, 0);
                bits = 0;
                count = 0;
            }
        }
    }
    // Fills the last byte with 1 bits, as JPEG asks before a marker; on a byte boundary it adds
    // nothing.
    void align() {
        while (count != 0) put(1, 1);
    }
};

// The code of each DC category in the standard table.
void dccode(int category, uint32_t &code, int &length) {
    // Codes of one length count upwards, and a step to the next length doubles the counter.
    // Category 0 gets 00, categories 1 to 5 get 010 to 110, and 6 gets 1110.
    uint32_t next = 0;
    int index = 0;
    for (int l = 1; l <= 16; l++) {
        for (int k = 0; k < DCCOUNTS[l - 1]; k++, index++, next++) {
            if (DCVALUES[index] == category) {
                code = next;
                length = l;
                return;
            }
        }
        next <<= 1;
    }
}

}  // namespace

ByteBuffer encodejpegflat(const PictureSource &picture, bool colour, int restartinterval) {
    const int components = colour ? 3 : 1;
    ByteBuffer out;
    putbyte(out, 0xFF);
    putbyte(out, 0xD8);
    putmarker(out, 0xDB, 65);
    putbyte(out, 0);
    for (int i = 0; i < 64; i++) putbyte(out, 1);
    putmarker(out, 0xC0, 6 + 3 * components);
    putbyte(out, 8);
    putbe16(out, picture.height);
    putbe16(out, picture.width);
    putbyte(out, static_cast<uint8_t>(components));
    for (int c = 0; c < components; c++) {
        putbyte(out, static_cast<uint8_t>(c + 1));
        // Sampling factors of 1 by 1, so each component has one block per 8 × 8 pixels.
        putbyte(out, 0x11);
        putbyte(out, 0);
    }
    // One segment carries both tables: 17 bytes and 12 values for DC, 17 bytes and 1 value for AC.
    putmarker(out, 0xC4, 17 + 12 + 17 + 1);
    putbyte(out, 0x00);
    putbytes(out, DCCOUNTS, 16);
    putbytes(out, DCVALUES, 12);
    putbyte(out, 0x10);
    putbyte(out, 1);
    for (int i = 1; i < 16; i++) putbyte(out, 0);
    putbyte(out, 0x00);  // the end of block, as the one-bit code 0
    if (restartinterval > 0) {
        putmarker(out, 0xDD, 2);
        putbe16(out, restartinterval);
    }
    putmarker(out, 0xDA, 4 + 2 * components);
    putbyte(out, static_cast<uint8_t>(components));
    for (int c = 0; c < components; c++) {
        putbyte(out, static_cast<uint8_t>(c + 1));
        putbyte(out, 0x00);
    }
    // A baseline scan has to cover coefficients 0 to 63 in one pass, which these three bytes
    // state.
    putbyte(out, 0);
    putbyte(out, 63);
    putbyte(out, 0);

    EntropyWriter writer{out};
    int predictors[3] = {};
    // Rounded up, so 17 pixels take 3 blocks.
    const int blocksacross = (picture.width + 7) / 8, blocksdown = (picture.height + 7) / 8;
    int sincerestart = 0, restarts = 0;
    for (int by = 0; by < blocksdown; by++) {
        for (int bx = 0; bx < blocksacross; bx++) {
            // Tested before a block is written, so no restart marker follows the last one.
            if (restartinterval > 0 && sincerestart == restartinterval) {
                writer.align();
                putbyte(out, 0xFF);
                // Restart markers count from D0 to D7 and start over.
                putbyte(out, static_cast<uint8_t>(0xD0 + (restarts++ & 7)));
                // Decoders reset their predictions at a restart marker, so the encoder has to do
                // the same.
                predictors[0] = predictors[1] = predictors[2] = 0;
                sincerestart = 0;
            }
            sincerestart++;
            double sums[3] = {};
            int count = 0;
            for (int y = by * 8; y < by * 8 + 8; y++) {
                for (int x = bx * 8; x < bx * 8 + 8; x++) {
                    // Blocks that reach past the right or bottom edge repeat the last column or
                    // row, so the mean is taken over 64 samples there too.
                    const uint32_t argb = picture.argb[static_cast<size_t>(std::min(y, picture.height - 1)) * picture.width +
                                                       std::min(x, picture.width - 1)];
                    const double r = (argb >> 16) & 255, g = (argb >> 8) & 255, b = argb & 255;
                    sums[0] += 0.299 * r + 0.587 * g + 0.114 * b;
                    sums[1] += -0.168736 * r - 0.331264 * g + 0.5 * b + 128;
                    sums[2] += 0.5 * r - 0.418688 * g - 0.081312 * b + 128;
                    count++;
                }
            }
            for (int c = 0; c < components; c++) {
                // The DC coefficient of a flat block is 8 times its level-shifted value: a mean of
                // 200 gives 72 * 8 = 576.
                const int dc = static_cast<int>(std::lround((sums[c] / count - 128) * 8));
                const int difference = dc - predictors[c];
                predictors[c] = dc;
                const int magnitude = difference < 0 ? -difference : difference;
                // The category is the number of bits in the magnitude: 5 gives 3. Differences stay
                // below 2048, so it does not pass 11, the last one in the table.
                int category = 0;
                while ((1 << category) <= magnitude) category++;
                uint32_t code = 0;
                int length = 0;
                dccode(category, code, length);
                writer.put(code, length);
                // A negative difference is stored with 2^category - 1 added: in 3 bits, 5 is 101
                // and -5 becomes 2, or 010. Category 0 needs no further bits.
                if (category > 0)
                    writer.put(static_cast<uint32_t>(difference < 0 ? difference + (1 << category) - 1 : difference), category);
                writer.put(0, 1);  // end of block
            }
        }
    }
    writer.align();
    putbyte(out, 0xFF);
    putbyte(out, 0xD9);
    return out;
}
