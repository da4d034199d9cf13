// JPEG output (baseline, Huffman coded) of pictures reduced to flat 8 × 8 blocks: each block
// keeps only its mean colour, which needs no forward transform and decodes exactly.
#pragma once

#include "tools/builder/bytewriter.h"
#include "tools/builder/picturesource.h"

// One grey component, or three (YCbCr without subsampling); a restart marker every
// `restartinterval` blocks when it is not 0.
ByteBuffer encodejpegflat(const PictureSource &picture, bool colour, int restartinterval = 0);
