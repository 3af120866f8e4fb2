#pragma once
// Shared by the widget sources only: the palette, the drawing vocabulary and the shared sizes.
#include <cstdint>
#include <string>

#include "ui/app.h"
#include "ui/draw.h"
#include "ui/metrics.h"
#include "ui/palette.h"
