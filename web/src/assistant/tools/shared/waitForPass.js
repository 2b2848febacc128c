// Waits for a recorded automation pass to end, and stops one that overruns.
import { pageClock } from './clock.js';

const POLL_MS = 500;
const GRACE_S = 15;

export async function waitForPass(cmd, seconds, clock = pageClock) {
  const deadline = clock.now() + (seconds + GRACE_S) * 1000;
  for (;;) {
    await clock.sleep(POLL_MS);
    const reply = await cmd('get_automation_pass', {});
    if (reply?.state !== 'recording') return reply;
    if (clock.now() >= deadline) return cmd('stop_automation_pass', {});
  }
}
