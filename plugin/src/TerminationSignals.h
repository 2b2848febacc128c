// SIGTERM (a logout, a shutdown) and SIGINT would end the standalone
// application at once, without saving its state: here they ask it to quit
// as closing its window does.
#pragma once

// Message thread; once per process, later calls do nothing.
void quitOnTerminationSignals();
