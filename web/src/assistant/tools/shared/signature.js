// Beats per bar from a Live reply carrying the song's signature
// (get_session_info, get_selection).
import { beatsPerBarOf } from '../../../music/bars.js';

export const beatsPerBarOfLive = (reply) => beatsPerBarOf(reply?.signature_numerator, reply?.signature_denominator);
