#pragma once
// Every allocation of the rendering test program through operator new is counted here (the
// replacement operators are in alloc_counter.cpp), so a test can see what a stretch of frames
// allocated.
namespace render_test {
long allocations();
}
