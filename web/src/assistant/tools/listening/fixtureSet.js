// The small set the listening tools' tests run on: groups with nested
// members, a return, sidechained compressors, a muted track, a master chain
// with a limiter in front of its Plexarium; and an instance on each part.
import { compressor, eqEight, listeningWorld, plugin } from '../../../../tests/fakes/plexarium/listeningWorld.js';
import { hump } from '../../../../tests/fakes/plexarium/mixerCurves.js';

export { hump } from '../../../../tests/fakes/plexarium/mixerCurves.js';

export const TRACKS = () => [
  { name: 'Drums', is_group: true },
  { name: 'Kick', group: 'Drums', devices: [plugin('Kick 2', 'OriginalSimpler')] },
  { name: 'Hats', group: 'Drums', muted: true },
  { name: 'Bass', is_group: true, devices: [compressor(true), plugin('Plexarium')] },
  { name: 'Sub', group: 'Bass' },
  { name: 'Music', is_group: true, devices: [compressor(true, 'Glue'), plugin('Plexarium')] },
  { name: 'Keys', group: 'Music', is_group: true },
  { name: 'Piano', group: 'Keys' },
  { name: 'Pad', group: 'Music', devices: [plugin('Wavetable', 'InstrumentVector'), plugin('Plexarium')] },
  { name: 'Chains', is_group: true },
];

export const MASTER = () => ({
  devices: [plugin('Glue Compressor', 'GlueCompressor'), plugin('Utility', 'StereoGain'), plugin('Limiter', 'Limiter'), plugin('SPAN'), plugin('Plexarium'), plugin('Limiter', 'Limiter')],
});

export const INSTANCES = () => [
  { id: 'drums', name: 'Drums', of: 'Drums', db: -20, tilt: hump(50, 120) },
  { id: 'bass', name: 'Bass', of: 'Bass', db: -18, tilt: hump(40, 160), ducks: { key: 'Drums', db: 3 } },
  { id: 'music', name: 'Music', of: 'Music', db: -24, tilt: hump(300, 3000) },
  { id: 'verb', name: 'A-Reverb', of: 'A-Reverb', db: -34, tilt: hump(500, 8000) },
  { id: 'main', name: 'Master', bus: true, db: 0 },
];

export function setWorld(options = {}) {
  return listeningWorld({
    tracks: options.tracks ?? TRACKS(),
    returns: options.returns ?? [{ name: 'A-Reverb' }],
    master: options.master ?? MASTER(),
    instances: options.instances ?? INSTANCES(),
    session: options.session,
    locators: options.locators,
    heard: options.heard,
  });
}

export { compressor, eqEight, plugin };
