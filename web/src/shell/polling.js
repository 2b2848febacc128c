// Runs a task at once and then every `ms`. A tick that comes while the last
// run of the task has not answered is skipped, so slow answers never pile up.
export function startPolling(task, ms) {
  let inFlight = false;
  let stopped = false;
  const run = () => {
    if (inFlight || stopped) return;
    inFlight = true;
    let running;
    try {
      running = Promise.resolve(task());
    } catch {
      running = Promise.resolve();
    }
    running.catch(() => {}).finally(() => {
      inFlight = false;
    });
  };
  run();
  const id = setInterval(run, ms);
  return () => {
    stopped = true;
    clearInterval(id);
  };
}
