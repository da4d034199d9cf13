// Prints inflate's speed beside zlib's `uncompress` on the same streams (zlib is linked here only,
// as the yardstick): text-like, picture-like and random data packed by zlib at levels 1, 6 and 9.
#include <zlib.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

#include "pictures/inflate.h"

namespace {

// For each kind of data and each level, packs one sample as a raw deflate stream, wraps the same
// bytes in zlib framing, and times both decoders on their own form of it. The samples come from a
// fixed seed, so the streams stay the same from run to run with the same zlib. Both decoders write
// to one output buffer, which makes the order of decoding and comparing matter.
constexpr size_t DATABYTES = 8 * 1048576;

std::vector<uint8_t> sample(int kind) {
    std::vector<uint8_t> data(DATABYTES);
    uint32_t random = 2026;
    auto next = [&random] {
        // The upper half is used because the low bits of such a generator repeat after short
        // periods.
        random = random * 1103515245u + 12345u;
        return random >> 16;
    };
    static const char *const words[] = {"sector ", "wall ", "sprite ", "the ", "of ", "tile ", "palette ", "shade ", "\n"};
    for (size_t i = 0; i < data.size();) {
        if (kind == 0) {  // words
            // The bound is checked for each character, so the last word is cut off where the
            // buffer ends.
            for (const char *w = words[next() % 9]; *w && i < data.size(); ++w) data[i++] = static_cast<uint8_t>(*w);
        } else if (kind == 1) {  // rows of a smooth picture with noise
            // Rows are 3072 bytes long. Byte 6147 has x = 3 and y = 2, giving 3 / 3 + 2 / 2 = 2
            // plus noise of 0 to 7.
            const size_t x = i % 3072, y = i / 3072;
            data[i++] = static_cast<uint8_t>((x / 3 + y / 2 + (next() & 7)) & 255);
        } else {
            data[i++] = static_cast<uint8_t>(next());
        }
    }
    return data;
}

template <typename Decode>
double megabytespersecond(size_t bytes, Decode decode) {
    int rounds = 0;
    const auto start = std::chrono::steady_clock::now();
    double seconds = 0;
    // Decodes at least once and goes on until half a second has passed, so fast and slow streams
    // get similarly long timings. The result is in units of 1048576 bytes.
    do {
        decode();
        rounds++;
        seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    } while (seconds < 0.5);
    return static_cast<double>(bytes) * rounds / seconds / 1048576.0;
}

}  // namespace

int main() {
    static const char *const kinds[] = {"text", "picture", "random"};
    for (int kind = 0; kind < 3; kind++) {
        const std::vector<uint8_t> data = sample(kind);
        for (int level : {1, 6, 9}) {
            // Sized for the worst case, so that a single deflate call with Z_FINISH can complete
            // the stream.
            std::vector<uint8_t> packed(compressBound(data.size()));
            z_stream stream{};
            // Negative window bits make zlib write raw deflate data with a 32 KiB window and
            // neither header nor checksum, the form handed to inflatebuffer.
            deflateInit2(&stream, level, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY);
            stream.next_in = const_cast<uint8_t *>(data.data());
            stream.avail_in = static_cast<uInt>(data.size());
            stream.next_out = packed.data();
            stream.avail_out = static_cast<uInt>(packed.size());
            deflate(&stream, Z_FINISH);
            packed.resize(stream.total_out);
            deflateEnd(&stream);
            // uncompress wants the zlib framing; the same raw stream inside it.
            std::vector<uint8_t> framed = {0x78, 0x9C};
            framed.insert(framed.end(), packed.begin(), packed.end());
            const uint32_t adler = static_cast<uint32_t>(adler32(adler32(0, nullptr, 0), data.data(), static_cast<uInt>(data.size())));
            // The zlib trailer holds the checksum of the unpacked data with its highest byte
            // first: 0x11E60398 is appended as 11 E6 03 98.
            for (int shift = 24; shift >= 0; shift -= 8) framed.push_back(static_cast<uint8_t>(adler >> shift));

            std::vector<uint8_t> out(data.size());
            const double ours = megabytespersecond(data.size(), [&] {
                if (inflatebuffer(packed.data(), packed.size(), out.data(), out.size()) != static_cast<int64_t>(data.size()))
                    std::printf("inflate failed\n");
            });
            // Compared before the zlib timing, which overwrites the same buffer.
            const bool same = std::memcmp(out.data(), data.data(), data.size()) == 0;
            const double theirs = megabytespersecond(data.size(), [&] {
                // Set anew for each call, because uncompress reads it as the room available and
                // writes back the length produced.
                uLongf length = static_cast<uLongf>(out.size());
                uncompress(out.data(), &length, framed.data(), static_cast<uLong>(framed.size()));
            });
            std::printf("inflate %-7s level %d (%5.1f%% of %zu MiB): %7.1f MB/s, zlib uncompress %7.1f MB/s, ratio %.2f%s\n",
                        kinds[kind], level, 100.0 * packed.size() / data.size(), data.size() >> 20, ours, theirs,
                        ours / theirs, same ? "" : "  OUTPUT DIFFERS");
        }
    }
    return 0;
}
