#pragma once
// A small picture of a few convex polygons in plain colours, drawn over each other in order: a
// box as the camera sees it (its silhouette, then the faces turned to the camera). A box drawn
// as geometry costs a score of triangles, each of which a software renderer fills pixel by
// pixel; as a picture it is one plain copy, and the same shape seen again is the same picture.
//
// Points are whole pixels of the picture (origin at its top-left, y down), so shapes repeat
// exactly from frame to frame and a front end can keep pictures by value. The first part's edge
// is soft (anti-aliased over a pixel); later parts are cut on pixel centres, so that faces
// sharing an edge leave no seam between them.
#include <cstddef>
#include <cstdint>

#include "engine/math/Color.h"
#include "engine/render/Raster.h"

namespace rh {

struct ShapePicture {
    static constexpr int kMaxParts = 4;     // a silhouette and up to three faces
    static constexpr int kMaxPoints = 8;    // per part
    static constexpr int kLargest = 64;     // pixels a side; larger shapes (scenery) stay geometry

    uint16_t width = 0, height = 0;         // pixels, 1..kLargest
    uint8_t parts = 0;
    uint8_t counts[kMaxParts] = {};         // points of each part, 3..kMaxPoints, in order round it
    Color32 colors[kMaxParts] = {};
    int16_t points[kMaxParts][kMaxPoints][2] = {};   // x, y in pixels

    friend bool operator==(const ShapePicture&, const ShapePicture&) = default;
    size_t Hash() const;
};

// The picture a moving shape was last drawn with and where it sat (its top-left, in pixels from
// the shape's middle): kept while the shape stays within a pixel of it, so that a box drifting
// across the view keeps one picture instead of making a new one every few frames.
struct ShapeHold {
    ShapePicture picture;
    int x = 0, y = 0;
    bool valid = false;
};

struct ShapePictureHash {
    size_t operator()(const ShapePicture& s) const { return s.Hash(); }
};

Pixmap RasterizeShapes(const ShapePicture& shape);

}  // namespace rh
