// {now, sleep} for the routines that wait: sleep moves time on at once and
// keeps what was asked, so a test reads the waits instead of sitting them out.
export function fakeClock(start = 1000000) {
  let now = start;
  const slept = [];
  return {
    now: () => now,
    sleep: async (ms) => {
      slept.push(ms);
      now += ms;
    },
    slept,
  };
}
