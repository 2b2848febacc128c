/*
 * Prepares the actions and attributes for posix_spawn and frees both in the destructor, so the
 * object must outlive the spawn call.
 */
#include "SpawnSetup.h"

#include <csignal>
#include <fcntl.h>

SpawnSetup::SpawnSetup()
{
    posix_spawn_file_actions_init (&actions);
    posix_spawn_file_actions_addopen (&actions, 0, "/dev/null", O_RDONLY, 0);

    posix_spawnattr_init (&attributes);
    sigset_t noSignals, allSignals;
    sigemptyset (&noSignals);
    sigfillset (&allSignals);
    posix_spawnattr_setsigmask (&attributes, &noSignals);
    posix_spawnattr_setsigdefault (&attributes, &allSignals);
    // Zero makes the child's own pid the group id.
    posix_spawnattr_setpgroup (&attributes, 0);
    // The settings above take effect only with their flags.
    posix_spawnattr_setflags (&attributes, POSIX_SPAWN_SETPGROUP | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
}

SpawnSetup::~SpawnSetup()
{
    posix_spawn_file_actions_destroy (&actions);
    posix_spawnattr_destroy (&attributes);
}
