#pragma once

// The renderer's start-up once the GL context exists: shader programs, the shared quad, the
// loading screen and the texture list.
void StartGraphics();
