// The sample conversation of the browser preview (demo=chat): one written
// card and one asking for a slot. Never saved.
const note = (pitch, start, duration, velocity) => ({ pitch, start, duration, velocity, mute: false });

const CHORDS = [[57, 60, 64, 45], [58, 62, 65, 46], [57, 60, 64, 45], [55, 58, 62, 43]];
const progression = CHORDS.flatMap((pitches, at) => pitches.map((pitch) => note(pitch, at * 4, 3.9, 92)));

const kicks = [0, 1, 2, 3].map((beat) => note(36, beat, 0.25, 110));
const snares = Array.from({ length: 6 }, (_, i) => note(38, 2.5 + i * 0.25, 0.2, 70 + 8 * i));

export const demoChat = Object.freeze([
  { role: 'user', text: 'A darker pad progression in this key, and a drum fill into the next bar.' },
  { role: 'tool', id: 'demo1', text: 'get_set', detail: '{}', status: 'done', ms: 84, result: '{"session":{"tempo":124},"tracks":[{"index":0,"name":"Kick"},{"index":1,"name":"Pads"}]}' },
  { role: 'tool', id: 'demo2', text: 'list_progressions', detail: '{\n  "key": 9,\n  "scale": "phrygian",\n  "style": "techno"\n}', status: 'done', ms: 12, result: '{"progressions":[{"id":"techno2","name":"Phrygian push"}]}' },
  {
    role: 'tool', id: 'demo3', text: 'chord_progression', status: 'done', ms: 310,
    detail: '{\n  "where": {"track_index": 2, "clip_index": 1},\n  "chords": ["i", "bII", "i", "vii"]\n}',
    result: '{"chords":["Am","A#","Am","G"]}',
    writes: [{ id: 'w1', track: 2, slot: 1, name: 'Phrygian push', length: 16, notes: progression, replace: false, ok: true }],
  },
  {
    role: 'tool', id: 'demo4', text: 'drum_fill', status: 'failed', ms: 95,
    detail: '{\n  "where": {"track_index": 0, "clip_index": 0},\n  "length": 4\n}',
    result: 'Slot 1 on Kick has a clip; say replace to overwrite it.',
    writes: [{ id: 'w2', track: 0, slot: 0, name: 'Fill 1 bar', length: 4, notes: [...kicks, ...snares], replace: false, ok: false, error: 'Slot 1 on Kick has a clip; say replace to overwrite it.' }],
  },
  {
    role: 'assistant',
    text: 'I wrote **Phrygian push** on Pads, slot 2: A minor with the flat second (B♭) pressing on the root, then down to G, four bars of a chord each. '
      + 'The kick fill is ready, but slot 1 on Kick already has a clip: pick a slot on its card.\n'
      + 'Next: Write the fill to slot 2 | A bass under Phrygian push | Darker voicing on Pads',
    meta: 'Claude Opus 5.5 · 6.2s · 18.4k in / 640 out',
  },
]);
