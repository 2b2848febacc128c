// A drum kit read from a Drum Rack's pad names.

export const gmDrumNotes = Object.freeze({
  kick: 36, snare: 38, hatClosed: 42, hatOpen: 46, tomHigh: 50, tomMid: 47, tomLow: 45, crash: 49, clap: 39, ride: 51,
});

// Words tried in this order, so "closed" wins over a bare "hat".
const VOICE_WORDS = {
  kick: ['kick', 'bd', 'bass drum'],
  snare: ['snare', 'sd', 'snr'],
  hatClosed: ['closed', 'hh', 'hat'],
  hatOpen: ['open hat', 'open', 'oh'],
  crash: ['crash', 'cymbal'],
  clap: ['clap'],
  ride: ['ride'],
};
const TOM_WORDS = {
  tomHigh: [['hi', 'high', 'h', '1'], 1],
  tomMid: [['mid', 'm', '2'], 0.5],
  tomLow: [['lo', 'low', 'l', 'floor', '3'], 0],
};
const ALWAYS = new Set(['kick', 'snare', 'hatClosed']);

const readName = (name) => String(name ?? '').toLowerCase().replace(/[-_.]/g, ' ');
const wordsOf = (text) => text.split(/\s+/).filter(Boolean);

function byWords(pads, words, has) {
  for (const word of words) {
    const pad = pads.find((p) => has(p, word));
    if (pad) return pad.note;
  }
  return undefined;
}

export function matchDrumPads(pads) {
  const list = (pads ?? []).map((p) => ({ note: p.note, text: readName(p.name) })).map((p) => ({ ...p, words: wordsOf(p.text) }));
  const notes = new Set(list.map((p) => p.note));
  const fallback = (voice) => (list.length === 0 || notes.has(gmDrumNotes[voice]) || ALWAYS.has(voice) ? gmDrumNotes[voice] : undefined);
  const contains = (p, w) => p.text.includes(w);
  // "Hat Open" also holds the word "hat": the closed hat looks at the open pads last.
  const open = (p) => VOICE_WORDS.hatOpen.some((w) => contains(p, w));
  const closedFirst = [...list.filter((p) => !open(p)), ...list.filter(open)];
  const kit = {};
  for (const [voice, words] of Object.entries(VOICE_WORDS)) {
    kit[voice] = byWords(voice === 'hatClosed' ? closedFirst : list, words, contains) ?? fallback(voice);
  }
  const toms = list.filter((p) => p.words.some((w) => w === 'tom' || w === 'toms' || w === 'floor')).sort((a, b) => a.note - b.note);
  for (const [voice, [words, place]] of Object.entries(TOM_WORDS)) {
    const named = byWords(toms, words, (p, w) => p.words.includes(w));
    const placed = toms.length ? toms[Math.round(place * (toms.length - 1))].note : undefined;
    kit[voice] = named ?? placed ?? fallback(voice);
  }
  for (const voice of Object.keys(kit)) if (kit[voice] === undefined) delete kit[voice];
  return kit;
}
