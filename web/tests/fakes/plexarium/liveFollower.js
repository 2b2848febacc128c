// The fake publisher's instances following the fake Live: before each
// publish the follower reads the set's mixer through the control port's
// "mixer" op, and each instance's curve follows its track there (see
// mixerCurves.js). The transport follows Live's too.
//
//   const follower = liveFollower(live.op, [{id, name, of, db, tilt? or hump? {lo, hi}, transientDb?} | {id, name, bus: true}]);
//   fakePublisher({ store, instances: follower.instances, transport: follower.transport, beforePublish: follower.refresh })
import { SILENT_DB, bandBend, busOf, hump } from './mixerCurves.js';

export function liveFollower(op, specs) {
  let mixer = null;
  const chains = () => (mixer ? [...mixer.tracks, ...mixer.returns] : []);
  const silenced = (track) => {
    for (let t = track; t; t = t.group ? mixer.tracks.find((g) => g.name === t.group) : null) if (t.muted) return true;
    return false;
  };
  const partDb = (spec, hz) => {
    const track = chains().find((t) => t.name === spec.of);
    if (!track || silenced(track) || track.volume_db === null) return SILENT_DB;
    const bands = track.devices.filter((d) => d.on && Array.isArray(d.bands)).flatMap((d) => d.bands);
    return spec.db + (tilts.get(spec)?.(hz) ?? 0) + track.volume_db + bandBend(bands, hz);
  };
  // A spec's tilt may come as {lo, hi} (a hump), as a program's JSON gives it.
  const tiltOf = (spec) => (typeof spec.tilt === 'function' ? spec.tilt : spec.hump ? hump(spec.hump.lo, spec.hump.hi) : null);
  const tilts = new Map(specs.map((spec) => [spec, tiltOf(spec)]));
  const parts = specs.filter((s) => !s.bus);
  return {
    refresh: async () => { mixer = await op('mixer'); },
    instances: specs.map((spec) => ({
      id: spec.id,
      name: spec.name,
      transientDb: spec.transientDb,
      db: 0,
      tilt: spec.bus ? (hz) => busOf(parts.map((p) => partDb(p, hz))) : (hz) => partDb(spec, hz),
    })),
    transport: () => ({ playing: mixer?.playing === true, bar: mixer ? Math.floor(mixer.beats / mixer.beats_per_bar) + 1 : 1 }),
  };
}
