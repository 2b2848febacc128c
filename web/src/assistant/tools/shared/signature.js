// Bars from a Live reply carrying the song's signature (get_session_info,
// get_selection), by the page's one rule: Live counts quarter notes.
import { beatsPerBar } from '../../../music/meter.js';

export const beatsPerBarOfLive = (reply) => beatsPerBar(reply?.signature_numerator, reply?.signature_denominator);

// One-based bar number of a beat, to two decimals.
export const barOfBeat = (beat, barBeats) => Math.round((beat / barBeats + 1) * 100) / 100;
