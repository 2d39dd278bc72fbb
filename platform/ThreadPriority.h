#pragma once

// Lowers the calling thread's priority below the program's other threads, so that work it
// does beside them gives way to theirs when the cores are busy (the live view's pass before
// its searches run beside it).
void lowerThisThreadsPriority();
