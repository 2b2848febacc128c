// chain_recipe's plan: the track, its model and what it will copy from it.
import { bandLine, byName, nudge } from './chainModel.js';
import { bandsOf, duckersOn, findEq, lastUtility, parametersOf } from './chainFinders.js';

const UTILITY_CONTROLS = ['Mono', 'Bass Mono', 'Bass Freq', 'Stereo Width', 'Width'];

function trackNamed(tracks, name) {
  const track = byName(tracks, name);
  if (!track) throw new Error(`No track called ${name}`);
  return track;
}

async function modelOf(cmd, like, siblings, groupName) {
  if (like) return { model: trackNamed(like.tracks, like.name), eq: null };
  for (const sibling of siblings) {
    const eq = await findEq(cmd, sibling);
    if (eq) return { model: sibling, eq };
  }
  throw new Error(`No model track with an EQ in ${groupName ?? 'its group'}: name one with like.`);
}

async function outputOf(cmd, model, groupName, given) {
  if (given) return groupName;
  const type = (await cmd('get_track_io', { track_index: model.index })).output?.type ?? '';
  return type.toLowerCase() === 'group' && model.group ? model.group : type;
}

async function utilityOf(cmd, model) {
  const utility = lastUtility(model);
  if (!utility) return null;
  const parameters = await parametersOf(cmd, { track_index: model.index, device_index: utility.index });
  return parameters.filter((p) => UTILITY_CONTROLS.includes(p.name)).map((p) => ({ name: p.name, value: p.value, display: p.display ?? p.value }));
}

// Everything the run needs, read before any change; plan is what the model is shown.
export async function planRecipe(cmd, input) {
  const { tracks } = await cmd('get_tracks');
  const track = trackNamed(tracks, input.track_name);
  let groupName = track.group ?? null;
  if (input.group) {
    const group = byName(tracks.filter((t) => t.is_group), input.group);
    if (!group) throw new Error(`No group called ${input.group}`);
    groupName = group.name;
  }
  const siblings = groupName ? tracks.filter((t) => t.group === groupName && !t.is_group && t.index !== track.index) : [];
  const { model, eq: found } = await modelOf(cmd, input.like ? { tracks, name: input.like } : null, siblings, groupName);
  const eq = found ?? await findEq(cmd, model);
  const modelBands = await bandsOf(cmd, eq);
  const inUse = [];
  for (const other of [...siblings.filter((s) => s.index !== model.index), model]) {
    const theirs = other.index === model.index ? modelBands : await bandsOf(cmd, await findEq(cmd, other));
    inUse.push(...theirs.map((b) => b.hz));
  }
  const bands = modelBands.map((b) => ({ ...b, hz: nudge(b.hz, inUse) }));
  const routing = await cmd('get_routing');
  const sends = routing.tracks?.[model.index]?.sends ?? [];
  const output = await outputOf(cmd, model, groupName, Boolean(input.group));
  const utility = await utilityOf(cmd, model);
  const groupTrack = groupName ? tracks.find((t) => t.is_group && t.name === groupName) : null;
  const duckers = groupTrack ? await duckersOn(cmd, groupTrack) : [];
  const plan = {
    track: track.name,
    like: model.name,
    output,
    eq: eq ? { from: eq.where, model_on: eq.on, bands: bands.map(bandLine) } : 'the model has no EQ',
    sends: sends.filter((s) => s.value > 0).map((s) => `${s.name} ${s.value.toFixed(3)}`),
    utility: utility ? Object.fromEntries(utility.map((u) => [u.name, u.display])) : 'the model has none',
    group_ducker: !groupTrack ? 'not in a group' : duckers.length > 0 ? duckers.join(', ') : 'none switched on',
  };
  return { plan, track, model, eq, bands, sends, output, utility };
}
