// The fake publisher's instances following the fake Live: before each
// publish the follower reads the set's mixer through the control port's
// "mixer" op, and each instance's curve follows its track there (see
// mixerCurves.js). The transport follows Live's too.
//
//   const follower = liveFollower(live.op, [{id, name, of, db, tilt? or hump? {lo, hi}, transientDb?} | {id, name, bus: true}]);
//   fakePublisher({ store, instances: follower.instances, transport: follower.transport, beforePublish: follower.refresh })
import { SILENT_DB, bandBend, busOf, hump } from './mixerCurves.js';

export function liveFollower(op, entries) {
  let mixer = null;
  const chains = () => (mixer ? [...mixer.tracks, ...mixer.returns] : []);
  const silenced = (track) => {
    for (let t = track; t; t = t.group ? mixer.tracks.find((g) => g.name === t.group) : null) if (t.muted) return true;
    return false;
  };
  const partDb = (entry, hz) => {
    const track = chains().find((t) => t.name === entry.of);
    if (!track || silenced(track) || track.volume_db === null) return SILENT_DB;
    const bands = track.devices.filter((d) => d.on && Array.isArray(d.bands)).flatMap((d) => d.bands);
    return entry.db + (tilts.get(entry)?.(hz) ?? 0) + track.volume_db + bandBend(bands, hz);
  };
  // An entry's tilt may come as {lo, hi} (a hump), as a program's JSON gives it.
  const tiltOf = (entry) => (typeof entry.tilt === 'function' ? entry.tilt : entry.hump ? hump(entry.hump.lo, entry.hump.hi) : null);
  const tilts = new Map(entries.map((entry) => [entry, tiltOf(entry)]));
  const parts = entries.filter((s) => !s.bus);
  return {
    refresh: async () => { mixer = await op('mixer'); },
    instances: entries.map((entry) => ({
      id: entry.id,
      name: entry.name,
      transientDb: entry.transientDb,
      db: 0,
      tilt: entry.bus ? (hz) => busOf(parts.map((p) => partDb(p, hz))) : (hz) => partDb(entry, hz),
    })),
    transport: () => ({ playing: mixer?.playing === true, bar: mixer ? Math.floor(mixer.beats / mixer.beats_per_bar) + 1 : 1 }),
  };
}
