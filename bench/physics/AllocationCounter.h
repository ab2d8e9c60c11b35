#pragma once

// Heap allocations made through operator new since the program started. This program
// replaces the global operator new to count them.
long long AllocationCount();
