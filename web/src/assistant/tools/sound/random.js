// The seeded draws of the sound tools: xorshift32 on the seed as an unsigned
// 32-bit number (0 becomes 1), each draw (x mod modulus) / modulus.
import { xorshiftStep } from '../../../music/noteHelpers.js';

export function seededRandom(seed, modulus = 100000) {
  let x = Number(seed) >>> 0;
  if (x === 0) x = 1;
  return () => {
    x = xorshiftStep(x);
    return (x % modulus) / modulus;
  };
}
