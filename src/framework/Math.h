#pragma once

#include "tessark/Matrix.h"
#include "tessark/Vector.h"

// The game's vector and matrix types.
using Vector = Tessark::Vector;
using Matrix3 = Tessark::Matrix3;
