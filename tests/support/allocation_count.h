// Counts the heap allocations made through operator new, per thread.
#pragma once

long AllocationsOnThisThread();
