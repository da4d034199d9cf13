// The creature model: an ellipsoid body in latitude bands with four legs, posed by code.
#include "tools/builder/creaturemodel.h"

#include <cmath>

namespace {

// Builds a small animated MD2 model and its skin from formulas alone. For each animation frame,
// pose computes the points and frame packs them into bytes with that frame's own scale and offset,
// while glcommands lists the triangles once for the whole model. These functions agree only
// through the vertex order: body rings from the top pole down, then four points per leg. A change
// to the loops in pose therefore needs the same change in glcommands.
constexpr int BANDS = 6;     // latitude bands of the body, pole to pole
constexpr int SEGMENTS = 10; // longitude segments; the seam column is doubled for the skin
// 7 rings of 11 points give 77 body vertices; the 16 of the legs bring the model to 93.
constexpr int BODYVERTICES = (BANDS + 1) * (SEGMENTS + 1);
constexpr int LEGS = 4;
constexpr int LEGVERTICES = 4;  // a thin tetrahedron per leg: three at the hip, the foot
constexpr int VERTICES = BODYVERTICES + LEGS * LEGVERTICES;
constexpr double PI = 3.14159265358979323846;

struct Point {
    double x, y, z;
};

// The model's points in one pose: `breath` swells the body, `stride` moves the legs (radians).
std::vector<Point> pose(double breath, double stride, double squash) {
    std::vector<Point> points;
    // A squash of 1 stretches the length from 26 to 29.12 and lowers the half height from 14 to
    // 12.6; a negative squash does the reverse.
    const double rx = 26 * (1 + 0.12 * squash), ry = 20 * (1 - 0.06 * squash), rz = 14 * (1 + 0.05 * breath - 0.1 * squash);
    for (int band = 0; band <= BANDS; band++) {
        const double latitude = PI * band / BANDS;
        for (int segment = 0; segment <= SEGMENTS; segment++) {
            const double longitude = 2 * PI * segment / SEGMENTS;
            // The cosine reaches -1 at the bottom pole, where the rz terms cancel. The underside
            // thus stays at height 10 while breathing and squashing move the back.
            points.push_back({rx * std::sin(latitude) * std::cos(longitude), ry * std::sin(latitude) * std::sin(longitude),
                              10 + rz + rz * std::cos(latitude)});
        }
    }
    for (int leg = 0; leg < LEGS; leg++) {
        // Legs 0 and 1 stand at negative y, 2 and 3 at positive y; even legs are at x = 12, odd
        // ones at x = -12.
        const double side = leg < 2 ? -1 : 1, along = (leg % 2 == 0 ? 1 : -1) * 12;
        // Neighbouring leg numbers are a quarter cycle apart. The swing is added to the foot
        // alone, so the hip stays in place.
        const double swing = 6 * std::sin(stride + leg * PI / 2);
        const Point hip{along, side * 12, 14};
        points.push_back({hip.x - 3, hip.y, hip.z});
        points.push_back({hip.x + 3, hip.y, hip.z});
        points.push_back({hip.x, hip.y + side * 3, hip.z + 2});
        points.push_back({hip.x + swing, hip.y + side * 8, 0});
    }
    return points;
}

// Stretches the bounding box of the points over the byte range, axis by axis. On an axis from -26
// to 26 the scale is 52 / 255, so 13 is stored as 191.
Md2FrameSource frame(const char* name, const std::vector<Point>& points) {
    Point low{1e9, 1e9, 1e9}, high{-1e9, -1e9, -1e9};
    for (const Point& p : points) {
        low = {std::fmin(low.x, p.x), std::fmin(low.y, p.y), std::fmin(low.z, p.z)};
        high = {std::fmax(high.x, p.x), std::fmax(high.y, p.y), std::fmax(high.z, p.z)};
    }
    Md2FrameSource f{};
    f.name = name;
    const double lows[3] = {low.x, low.y, low.z}, highs[3] = {high.x, high.y, high.z};
    for (int axis = 0; axis < 3; axis++) {
        f.scale[axis] = static_cast<float>((highs[axis] - lows[axis]) / 255.0);
        f.translate[axis] = static_cast<float>(lows[axis]);
    }
    for (const Point& p : points) {
        const double values[3] = {p.x, p.y, p.z};
        for (int axis = 0; axis < 3; axis++) {
            // An axis without extent has scale 0; step 0 avoids the division and still decodes to
            // the right place, the offset.
            const double step = f.scale[axis] > 0 ? (values[axis] - f.translate[axis]) / f.scale[axis] : 0;
            // The scale and offset were rounded to float, so a step can fall slightly outside 0 to
            // 255 and would wrap in the cast without the clamp.
            f.vertices.push_back(static_cast<uint8_t>(std::lround(std::fmin(255, std::fmax(0, step)))));
        }
        // An MD2 vertex takes four bytes; the last is its normal index.
        f.vertices.push_back(0);
    }
    return f;
}

void vertex(std::vector<int32_t>& commands, double s, double t, int index) {
    commands.push_back(md2floatword(static_cast<float>(s)));
    commands.push_back(md2floatword(static_cast<float>(t)));
    commands.push_back(index);
}

std::vector<int32_t> glcommands() {
    std::vector<int32_t> commands;
    for (int band = 0; band < BANDS; band++) {
        // A positive count starts a strip. The 22 vertices are two for each of 11 columns, the
        // last column repeating the first position with s = 1 so that the skin does not run
        // backwards across the seam.
        commands.push_back(2 * (SEGMENTS + 1));  // a strip down the band
        for (int segment = 0; segment <= SEGMENTS; segment++) {
            const double s = static_cast<double>(segment) / SEGMENTS;
            // Lower ring first: the triangles run clockwise seen from outside, as front faces do.
            vertex(commands, s, static_cast<double>(band + 1) / BANDS, (band + 1) * (SEGMENTS + 1) + segment);
            vertex(commands, s, static_cast<double>(band) / BANDS, band * (SEGMENTS + 1) + segment);
        }
    }
    for (int leg = 0; leg < LEGS; leg++) {
        const int first = BODYVERTICES + leg * LEGVERTICES;
        // A fan from the foot round the hip, clockwise seen from outside on either side.
        const bool left = leg < 2;
        // A negative count starts a fan. The first hip point comes again at the end to close the
        // third side, so five vertices give three triangles.
        commands.push_back(-5);
        vertex(commands, 0.5, 0.98, first + 3);
        vertex(commands, 0.45, 0.9, first);
        vertex(commands, left ? 0.5 : 0.55, left ? 0.92 : 0.9, left ? first + 2 : first + 1);
        vertex(commands, left ? 0.55 : 0.5, left ? 0.9 : 0.92, left ? first + 1 : first + 2);
        vertex(commands, 0.45, 0.9, first);
    }
    // A count of 0 ends the command list.
    commands.push_back(0);
    return commands;
}

}  // namespace

Md2Source creaturemodel(const char* skinname) {
    Md2Source model{};
    model.skinwidth = model.skinheight = CREATURESKINSIZE;
    model.skins = {skinname};
    model.vertexcount = VERTICES;
    const char* const standnames[] = {"stand1", "stand2", "stand3", "stand4"};
    // The breath runs 0, 1, 0, -1, so the last frame leads back into the first.
    for (int i = 0; i < 4; i++) model.frames.push_back(frame(standnames[i], pose(std::sin(i * PI / 2), 0, 0)));
    const char* const crawlnames[] = {"crawl1", "crawl2", "crawl3", "crawl4", "crawl5", "crawl6", "crawl7", "crawl8"};
    // Eight steps of 45 degrees make a full stride, and the body stretches and shortens once along
    // with it.
    for (int i = 0; i < 8; i++)
        model.frames.push_back(frame(crawlnames[i], pose(0, i * PI / 4, std::sin(i * PI / 4))));
    model.commands = glcommands();
    return model;
}

// Green-brown hide with darker spots and a pale belly band.
std::vector<uint8_t> creatureskin() {
    std::vector<uint8_t> rgb(CREATURESKINSIZE * CREATURESKINSIZE * 3);
    for (int y = 0; y < CREATURESKINSIZE; y++)
        for (int x = 0; x < CREATURESKINSIZE; x++) {
            const double spot = std::sin(x * 0.7) * std::sin(y * 0.55 + x * 0.2);
            // These are rows 49 to 63. The texture coordinate t reaches 1 at the bottom pole, so
            // they cover the underside, and the legs, with t from 0.9 up, take their colour from
            // here too.
            const bool belly = y > CREATURESKINSIZE * 3 / 4;
            uint8_t* p = &rgb[(y * CREATURESKINSIZE + x) * 3];
            // The remainder adds a fine grain to the hide, here red values from 96 to 119.
            p[0] = static_cast<uint8_t>(belly ? 200 : spot > 0.6 ? 50 : 96 + (x * 7 + y * 3) % 24);
            p[1] = static_cast<uint8_t>(belly ? 190 : spot > 0.6 ? 70 : 132 + (x * 5 + y * 11) % 28);
            p[2] = static_cast<uint8_t>(belly ? 150 : spot > 0.6 ? 30 : 60);
        }
    return rgb;
}

