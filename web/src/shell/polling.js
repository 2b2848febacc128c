// Runs a task at once and then every `ms`. A tick that comes while the last
// run of the task has not answered is skipped, so slow answers never pile up.
// With `limitMs`, a run that has not answered by then no longer holds up the
// ticks: one answer that never comes cannot stop the polling for good.
// The limit of a poll's run that reads Live or the plug-in: a command waits
// 6000 ms for Live, behind at most one request in the bridge's queue.
export const READ_LIMIT_MS = 12000;

export function startPolling(task, ms, limitMs = Infinity) {
  let inFlight = false;
  let stopped = false;
  let run = 0;
  const poll = () => {
    if (inFlight || stopped) return;
    inFlight = true;
    const thisRun = ++run;
    const done = () => {
      if (run === thisRun) inFlight = false;
    };
    let running;
    try {
      running = Promise.resolve(task());
    } catch {
      running = Promise.resolve();
    }
    running.catch(() => {}).finally(done);
    if (Number.isFinite(limitMs)) setTimeout(done, limitMs);
  };
  poll();
  const id = setInterval(poll, ms);
  return () => {
    stopped = true;
    clearInterval(id);
  };
}
