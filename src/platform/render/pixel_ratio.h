#pragma once

namespace platform {

// Pixels per screen coordinate of a window allowed high DPI, known before it opens: 1 on a
// desktop (SDL reports what it turned out to be once the window is there); in a browser the
// device's pixel ratio, which SDL's canvas is sized by.
float PlannedPixelRatio();

}  // namespace platform
