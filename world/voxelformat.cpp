// Reading, checking and writing voxel model levels.
#include "world/voxelformat.h"

#include "world/byteformat.h"

// Decodes, checks and builds the bytes of voxel levels. After the header come xsize + 1 int32
// group starts, xsize rows of ysize + 1 int16 column starts, and then the slabs. A column is found
// by adding voxelcolumnstart to voxelgroupstart. Those accessors do no bounds checks, so a level
// has to pass checkvoxellevel first, which itself calls them only after the tables are known to
// fit.
VoxelLevelHeader readvoxelheader(const uint8_t* level) {
    return {readle32(level),      readle32(level + 4),  readle32(level + 8),
            readle32(level + 12), readle32(level + 16), readle32(level + 20)};
}

int64_t voxelgroupstart(const uint8_t* level, int x) {
    // Stored starts count from the end of the header, so a stored 100 becomes 124.
    return VOXELLEVELHEADERBYTES + static_cast<int64_t>(readle32(level + VOXELLEVELHEADERBYTES + 4 * x));
}

int32_t voxelcolumnstart(const uint8_t* level, const VoxelLevelHeader& header, int x, int y) {
    // Each row has ysize + 1 entries. With xsize 2 and ysize 3 the table begins at 36, and column
    // (1, 2) is read at 36 + 2 * (4 + 2) = 48.
    const int64_t table = VOXELLEVELHEADERBYTES + 4 * (static_cast<int64_t>(header.xsize) + 1);
    return readle16(level + table + 2 * (static_cast<int64_t>(x) * (header.ysize + 1) + y));
}

static bool checkvoxelcolumn(const uint8_t* level, int64_t start, int64_t end) {
    int64_t position = start;
    while (position < end) {
        if (position + 3 > end) return false;
        // A slab is three bytes plus the colour count in its second byte, so 5 colours advance by
        // 8. An empty column passes at once.
        position += 3 + level[position + 1];
    }
    return position == end;
}

bool checkvoxellevel(const uint8_t* level, int64_t length) {
    // Even a level with xsize 0 holds the header and one group start.
    if (length < VOXELLEVELHEADERBYTES + 4) return false;
    const VoxelLevelHeader header = readvoxelheader(level);
    if (header.xsize < 0 || header.ysize < 0 || header.zsize < 0) return false;
    const int64_t columntable = VOXELLEVELHEADERBYTES + 4 * (static_cast<int64_t>(header.xsize) + 1);
    const int64_t tablesend =
        columntable + 2 * static_cast<int64_t>(header.xsize) * (static_cast<int64_t>(header.ysize) + 1);
    if (tablesend > length) return false;
    for (int x = 0; x < header.xsize; x++) {
        const int64_t group = voxelgroupstart(level, x);
        const int64_t groupend = voxelgroupstart(level, x + 1);
        // Groups may not overlap the tables or run backwards; gaps between them are accepted.
        if (group < tablesend || groupend < group || groupend > length) return false;
        int64_t previous = 0;
        for (int y = 0; y <= header.ysize; y++) {
            const int64_t column = voxelcolumnstart(level, header, x, y);
            // Starting previous at 0 also rejects a negative first offset. Each later y ends
            // column y - 1, whose slabs are then walked.
            if (column < previous || group + column > groupend) return false;
            if (y > 0 && !checkvoxelcolumn(level, group + previous, group + column)) return false;
            previous = column;
        }
    }
    return true;
}

std::vector<uint8_t> encodevoxellevel(const VoxelModelLevel& model) {
    const VoxelLevelHeader& header = model.header;
    std::vector<uint8_t> out;
    for (int32_t field : {header.xsize, header.ysize, header.zsize, header.xpivot, header.ypivot,
                          header.zpivot})
        appendle32(out, field);
    std::vector<uint8_t> groups;
    std::vector<int32_t> groupstarts;
    std::vector<int16_t> columnstarts;
    for (int x = 0; x < header.xsize; x++) {
        groupstarts.push_back(static_cast<int32_t>(groups.size()));
        const size_t groupstart = groups.size();
        for (int y = 0; y <= header.ysize; y++) {
            const size_t offset = groups.size() - groupstart;
            if (offset > INT16_MAX) return {};
            columnstarts.push_back(static_cast<int16_t>(offset));
            // The extra entry just stored marks the end of the last column and has no slabs of its
            // own.
            if (y == header.ysize) break;
            for (const VoxelSlab& slab : model.columns[static_cast<size_t>(x) * header.ysize + y]) {
                groups.push_back(slab.ztop);
                groups.push_back(static_cast<uint8_t>(slab.colours.size()));
                groups.push_back(slab.faces);
                groups.insert(groups.end(), slab.colours.begin(), slab.colours.end());
            }
        }
    }
    groupstarts.push_back(static_cast<int32_t>(groups.size()));
    // Group starts must include the tables: xsize 2 and ysize 3 give 12 + 16 = 28, so the first
    // group lies at byte 52 of the level.
    const int32_t tablebytes =
        4 * (header.xsize + 1) + 2 * header.xsize * (header.ysize + 1);
    for (int32_t start : groupstarts) appendle32(out, start + tablebytes);
    for (int16_t start : columnstarts) appendle16(out, start);
    out.insert(out.end(), groups.begin(), groups.end());
    return out;
}

std::vector<uint8_t> encodevoxelfile(std::span<const std::vector<uint8_t>> levels,
                                     const uint8_t* palette) {
    std::vector<uint8_t> out;
    for (const std::vector<uint8_t>& level : levels) {
        // The count leaves out its own four bytes, as readvoxellevels expects.
        appendle32(out, static_cast<int32_t>(level.size()));
        out.insert(out.end(), level.begin(), level.end());
    }
    out.insert(out.end(), palette, palette + VOXELPALETTEBYTES);
    return out;
}
