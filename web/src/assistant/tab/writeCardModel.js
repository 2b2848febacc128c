// What a write card shows, worked out from the write and the set.
import { chordSegments } from '../../music/generators/chordSource.js';
import { recogniseChord } from '../../music/recognise.js';
import { beatsPerBar, clipAt, trackOf } from '../../liveOps/setModel.js';

const DRUM_WORDS = /kick|snare|drum|perc|hat|rack/i;
const TAKEN_WORDS = /has a clip|already|occupied|taken|replace/i;
const FLATS = { 'A#': 'B♭', 'D#': 'E♭', 'G#': 'A♭' };
const MAX_CHORDS = 8;
const MIN_SLOTS = 64;

const withFlats = (name) => name.replace(/[ADG]#/g, (sharp) => FLATS[sharp]);
const round2 = (x) => Math.round(x * 100) / 100;

export function chordLane(notes, barBeats) {
  const lane = [];
  for (const segment of chordSegments(notes)) {
    const chord = recogniseChord(segment.pitches);
    if (!chord) continue;
    const name = withFlats(chord.name);
    if (lane.at(-1)?.name === name) continue;
    lane.push({ name, bar: `bar ${Math.floor(segment.start / barBeats) + 1}` });
    if (lane.length === MAX_CHORDS) break;
  }
  return lane;
}

function nextEmptySlot(track, slot) {
  if (!track) return null;
  const last = Math.max(track.slots, MIN_SLOTS);
  for (let s = slot + 1; s < last; s += 1) if (!clipAt(track, s)) return s;
  return null;
}

export function writeCardModel(write, set) {
  const track = trackOf(set, write.track);
  const trackName = track?.name || `Track ${write.track + 1}`;
  const barBeats = beatsPerBar(set);
  const session = typeof write.slot === 'number';
  const place = session ? `${trackName} · slot ${write.slot + 1}` : `${trackName} · bar ${Math.floor(write.start / barBeats) + 1}`;
  const bars = round2(write.length / barBeats);
  const drums = Boolean(track?.drumRack) || DRUM_WORDS.test(trackName);
  const taken = !write.ok && session && TAKEN_WORDS.test(write.error ?? '');
  const held = taken ? clipAt(track, write.slot)?.name ?? '' : '';
  const notes = Array.isArray(write.notes) ? write.notes : [];
  const status = write.ok ? 'Written' : (taken ? 'Choose a slot' : "Didn't go in");
  const title = taken ? `${trackName}'s slot ${write.slot + 1} already has a clip` : (write.name || 'Clip');
  const subtitle = taken
    ? `${held ? `It holds "${held}". ` : ''}${write.name || 'This clip'} is ready to write.`
    : `${place} · ${bars} ${bars === 1 ? 'bar' : 'bars'} · ${notes.length} notes`;
  return {
    trackName, place, barBeats, drums, taken, held, notes, status, title, subtitle, session,
    emptySlot: taken ? nextEmptySlot(track, write.slot) : null,
    chords: drums ? [] : chordLane(notes, barBeats),
  };
}

export function removedText(write, note, set) {
  const track = trackOf(set, write.track);
  return `${note || 'Undone.'} ${write.name ? `"${write.name}"` : 'The clip'} is no longer in ${track?.name || `Track ${write.track + 1}`}.`;
}
