// The analyser's instances on the fake Live's plexarium_listening.json set:
// a group each for drums and music (music muted), Pad and Lead sharing the
// low mids (both sustained: a mirror-EQ clash), and the bus on Main.
export const LISTENING_SET = 'plexarium_listening.json';

export const LISTENING_INSTANCES = [
  { id: 'drums', name: 'Drums', of: 'Drums', db: -18, hump: { lo: 50, hi: 120 } },
  { id: 'music', name: 'Music', of: 'Music', db: -24, hump: { lo: 1000, hi: 4000 } },
  { id: 'pad', name: 'Pad', of: 'Pad', db: -20, hump: { lo: 250, hi: 1000 }, transientDb: 3 },
  { id: 'lead', name: 'Lead', of: 'Lead', db: -21, hump: { lo: 250, hi: 1000 }, transientDb: 3 },
  { id: 'main', name: 'Master', bus: true },
];
