// Time for the routines that wait; tests hand in a clock of their own.
export const pageClock = Object.freeze({
  now: () => Date.now(),
  sleep: (ms) => new Promise((resolve) => { setTimeout(resolve, ms); }),
});
