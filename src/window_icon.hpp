// The window's icon, compiled into the programs: the application icon at 64 by 64 pixels.
#pragma once

#include "raylib.h"

// The icon's pixels (8-bit RGBA), for SetWindowIcon. They live for the whole run.
Image window_icon();
