// mix_preset's two recorded setups: send throws at phrase ends, through
// automate_arrangement, and a build, through movement; both tools come from
// the core list mix_preset is given.
import { byName } from './chainModel.js';

const bpbOf = (info) => (typeof info?.signature_numerator === 'number' && info.signature_numerator > 0 ? info.signature_numerator : 4);
const num = (x, fallback) => (typeof x === 'number' && Number.isFinite(x) ? x : fallback);

function coreTool(core, name) {
  const tool = core.find((t) => t.name === name);
  if (!tool) throw new Error(`${name} is not available here`);
  return tool;
}

function trackOf(tracks, name) {
  const track = name ? byName(tracks, name) : null;
  if (!track) throw new Error('Name the track with track_name.');
  return track;
}

// The phrase-end bars and the points of a throw at each.
export function throwPoints({ fromBar, toBar, every, bpb, beats, current, thrown }) {
  const ends = [];
  for (let e = fromBar + every - 1; e <= toBar; e += every) ends.push(e);
  const points = [{ time: (fromBar - 1) * bpb, value: current }];
  for (const e of ends) {
    const t = e * bpb - beats;
    points.push({ time: t - 0.02, value: current }, { time: t, value: thrown }, { time: e * bpb - 0.02, value: thrown }, { time: e * bpb, value: current });
  }
  const start = (fromBar - 1) * bpb;
  const end = toBar * bpb;
  return { ends, points: points.filter((p) => p.time >= start && p.time <= end), start, end };
}

export async function sendThrows(cmd, { tracks, returns }, input, core) {
  const track = trackOf(tracks, input.track_name);
  const ret = input.send ? byName(returns, input.send) : null;
  if (!ret) throw new Error(`Name the return to throw into with send (${returns.map((r) => r.name).join(', ')}).`);
  const automate = coreTool(core, 'automate_arrangement');
  const bpb = bpbOf(await cmd('get_session_info'));
  const every = Math.max(1, num(input.every_bars, 8));
  const fromBar = num(input.from_bar, 1);
  const toBar = num(input.to_bar, fromBar + every * 4 - 1);
  const beats = num(input.beats, 1);
  const db = num(input.db, -8);
  const probe = throwPoints({ fromBar, toBar, every, bpb, beats, current: 0, thrown: 0 });
  if (probe.ends.length === 0) throw new Error(`No phrase ends between bars ${fromBar} and ${toBar} every ${every} bars.`);
  const send = { track_index: track.index, send_index: ret.index };
  const current = (await cmd('get_routing')).tracks?.[track.index]?.sends?.[ret.index]?.value ?? 0;
  const thrown = (await cmd('set_send', { ...send, db })).value;
  await cmd('set_send', { ...send, value: current });
  const { ends, points, start, end } = throwPoints({ fromBar, toBar, every, bpb, beats, current, thrown });
  const letter = String.fromCharCode(65 + ret.index);
  const pass = await automate.run({ track_index: track.index, track_name: track.name, mixer: true, parameter: `Send ${letter}`, points, start, end });
  return { preset: 'throws', track: track.name, send: ret.name, thrown_at_end_of_bars: ends, level_db: db, pass };
}

export async function build(cmd, { tracks }, input, core) {
  const track = trackOf(tracks, input.track_name);
  if (typeof input.from_bar !== 'number' || typeof input.to_bar !== 'number') throw new Error('Give from_bar and to_bar for the build.');
  const movement = coreTool(core, 'movement');
  const bpb = bpbOf(await cmd('get_session_info'));
  const result = await movement.run({ track_index: track.index, track_name: track.name, recipe: 'build', start: (input.from_bar - 1) * bpb, end: input.to_bar * bpb });
  return { preset: 'build', result };
}
