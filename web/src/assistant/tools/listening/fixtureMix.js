// A set whose parts collide for the tests of the tools that judge and move:
// Keys and Pad both sustained over 250-1000 Hz (a mirror_eq clash), Kick
// short and Bass sustained over 50-125 Hz (a duck clash), Vocal alone up
// high; each a plain track carrying its Plexarium, and a bus that sums them.
import { listeningWorld, plugin } from '../../../../tests/fakes/plexarium/listeningWorld.js';
import { hump } from './fixtureSet.js';

const track = (name) => ({ name, devices: [plugin(`${name} Synth`, 'InstrumentVector'), plugin('Plexarium')] });

// extra: {name → (hz, world) → dB added}, to make a part answer a move elsewhere;
// of: {instance name → the track it sits on}, when they differ.
export function mixWorld({ names = ['Kick', 'Bass', 'Keys', 'Pad', 'Vocal'], tracks, extra = {}, session, of = {} } = {}) {
  let world = null;
  const curve = (base) => (name) => (hz) => base(hz) + (extra[name] && world ? extra[name](hz, world) : 0);
  const all = {
    Kick: { db: -16, tilt: hump(50, 125), transientDb: 14 },
    Bass: { db: -17, tilt: hump(50, 125), transientDb: 3 },
    Keys: { db: -20, tilt: hump(250, 1000), transientDb: 3 },
    Pad: { db: -22, tilt: hump(250, 1000), transientDb: 3 },
    Vocal: { db: -24, tilt: hump(2000, 4000), transientDb: 7 },
  };
  const instances = names.map((name) => ({ id: name.toLowerCase(), name, of: of[name] ?? name, ...all[name], tilt: curve(all[name].tilt)(name) }));
  instances.push({ id: 'main', name: 'Master', bus: true, db: 0 });
  world = listeningWorld({ tracks: tracks ?? names.map(track), instances, session });
  return world;
}

// Whether a track's EQ Eight has a band on (a cut the tool made).
export const hasCut = (w, name) => w.set.tracks.find((t) => t.name === name).devices
  .some((d) => d.class_name === 'Eq8' && d.parameters.some((p) => / Filter On A$/.test(p.name) && p.value >= 0.5));

// The first clash the mix check would fix with mirror EQ, as mix_fix names it.
export async function mirrorClash(w) {
  const { makeMixCheck } = await import('./mixCheckTool.js');
  const { contextOf } = await import('../../../../tests/fakes/plexarium/listeningWorld.js');
  const found = (await makeMixCheck(contextOf(w)).run({})).collisions.find((c) => c.fix === 'mirror_eq');
  return `${found.who.join(' and ')} ${found.from}-${found.to}`;
}
