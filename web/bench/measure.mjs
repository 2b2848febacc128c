// Times a function over enough runs to be steady and prints it beside a budget.
import { performance } from 'node:perf_hooks';

export const FRAME_MS = 16;

// The fastest of five batches: on a shared machine the slower ones measure the
// neighbours, not the code.
export function measure(fn, { minMs = 300, warmup = 20 } = {}) {
  for (let i = 0; i < warmup; i += 1) fn();
  let best = Infinity;
  for (let batch = 0; batch < 5; batch += 1) {
    let runs = 0;
    const began = performance.now();
    let elapsed = 0;
    while (elapsed < minMs / 5) {
      fn();
      runs += 1;
      elapsed = performance.now() - began;
    }
    best = Math.min(best, elapsed / runs);
  }
  return best;
}

export function report(label, ms, baselineMs = FRAME_MS, baselineLabel = 'of a 16 ms frame') {
  const ratio = ms / baselineMs;
  console.log(`${label.padEnd(52)} ${ms.toFixed(4).padStart(10)} ms  ${(ratio * 100).toFixed(2).padStart(8)} % ${baselineLabel}`);
}
