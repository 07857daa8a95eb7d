#pragma once

//! A draw of the program's generator as a float in [0, 0.99996875]: (draw mod 32000) /
//! 32000, never 1.
float RandomUnit();
