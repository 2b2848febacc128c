import { notesEnd } from './options.js';

// The settings the Generate tab and the Assistant's tools both offer, by the
// names a producer reads: register centres, note rates, and how long a source
// clip lasts.

// The MIDI note each register centres its line on.
export const leadCentres = Object.freeze({ low: 60, mid: 72, high: 84 });
export const bassCentres = Object.freeze({ sub: 34, low: 41, mid: 50 });

// Note rates in beats, by their musical names.
export const noteRates = Object.freeze({ '1/4': 1, '1/8': 0.5, '1/8T': 1 / 3, '1/16': 0.25, '1/16T': 1 / 6, '1/32': 0.125 });
export const arpRateNames = Object.freeze(['1/4', '1/8', '1/8T', '1/16', '1/16T', '1/32']);
export const ornamentRateNames = Object.freeze(['1/16', '1/16T', '1/32']);

// A source clip lasts its own length (a loop's last note often ends before
// it), and at least a bar; without a known length, until its last note ends.
export function sourceLength(clip, beatsPerBar = 4) {
  const own = clip?.length;
  if (Number.isFinite(own) && own > 0) return Math.max(own, beatsPerBar);
  return Math.max(notesEnd(clip?.notes ?? []), beatsPerBar);
}
