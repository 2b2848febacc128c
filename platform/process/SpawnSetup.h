// What every child program of ours starts with: standard input from
// /dev/null, a process group of its own, default signal handling and no
// blocked signals. The caller adds the descriptors it hands down and then
// closes every other one.
#pragma once

#include <spawn.h>

struct SpawnSetup
{
    SpawnSetup();
    ~SpawnSetup();

    posix_spawn_file_actions_t actions;
    posix_spawnattr_t attributes;

    SpawnSetup (const SpawnSetup&) = delete;
    SpawnSetup& operator= (const SpawnSetup&) = delete;
};
