// Times a function over enough runs to be steady and prints it beside a budget.
import { performance } from 'node:perf_hooks';

export const FRAME_MS = 16;

export function measure(fn, { minMs = 300, warmup = 20 } = {}) {
  for (let i = 0; i < warmup; i += 1) fn();
  let runs = 0;
  const began = performance.now();
  let elapsed = 0;
  while (elapsed < minMs) {
    fn();
    runs += 1;
    elapsed = performance.now() - began;
  }
  return elapsed / runs;
}

export function report(label, ms, baselineMs = FRAME_MS, baselineLabel = 'of a 16 ms frame') {
  const ratio = ms / baselineMs;
  console.log(`${label.padEnd(52)} ${ms.toFixed(4).padStart(10)} ms  ${(ratio * 100).toFixed(2).padStart(8)} % ${baselineLabel}`);
}
