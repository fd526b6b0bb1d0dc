// Our raster layer in one include: colours and raster operations, bitmaps and memory device contexts.
#pragma once

#include "Bitmap.h"
#include "DC.h"
#include "GdiDefs.h"
