// Counts heap allocations made on the current thread while a scope is open.
#pragma once

#include <cstddef>

struct AllocationCounter
{
    AllocationCounter();
    ~AllocationCounter();
    size_t count() const;
};
