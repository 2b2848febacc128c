// chain_lint's house rules: each check gives the names it flags over the set
// as get_tracks reads it (tracks, returns, master); the tool adds the texts.
import { readBands } from './chainModel.js';
import { addressOf, duckersOn, isCompressor, isEqEight, isUtility, lastUtility, parametersOf } from './chainFinders.js';

const MUSICAL_EXCEPT = /drum|perc|kick|fx|chain|master|capture/i;
const LIMITER = /pro-l|limit|maximi|ozone/i;

export async function stackedDuckers(cmd, set) {
  const names = [];
  for (const track of set.tracks) {
    const duckers = set.duckers.get(track.index);
    if (duckers.length > 1) names.push(`${track.name}: ${duckers.join(' + ')}`);
  }
  return { names };
}

export async function groupsWithoutDucker(cmd, set) {
  const groups = set.tracks.filter((t) => t.is_group);
  const ducks = (t) => set.duckers.get(t.index).length > 0;
  const ducking = groups.filter(ducks);
  if (ducking.length === 0) return { names: [] };
  const names = groups.filter((g) => !ducks(g) && !MUSICAL_EXCEPT.test(g.name)
    && !set.tracks.some((t) => t.group === g.name && ducks(t))).map((g) => g.name);
  const shown = ducking.slice(0, 4).map((g) => g.name).join(', ') + (ducking.length > 4 ? ', ...' : '');
  return { names, note: `${ducking.length} group(s) duck (${shown}) but these musical groups do not: intended, or a ducker switched off?` };
}

export async function duckerAtZero(cmd, set) {
  const names = [];
  for (const track of set.tracks) {
    for (const device of (track.devices ?? []).filter((d) => d.active === false && isCompressor(d))) {
      const parameters = await parametersOf(cmd, { ...addressOf(track), device_index: device.index });
      const value = (name) => parameters.find((p) => p.name === name)?.value;
      if (value('S/C On') > 0.5 && value('Dry/Wet') < 0.01) names.push(`${track.name} (${device.name})`);
    }
  }
  return { names };
}

const holdsLowCut = (bands) => bands.some((b) => (b.type === 0 || b.type === 1) && b.hz > 25);

export async function preparedFiltersOff(cmd, set) {
  const names = [];
  for (const track of [...set.tracks, ...set.returns]) {
    const base = addressOf(track);
    for (const device of (track.devices ?? []).filter((d) => d.active === false)) {
      let address = null;
      if (isEqEight(device)) address = { ...base, device_index: device.index };
      else if (device.class_name === 'AudioEffectGroupDevice') {
        const rack = await cmd('get_rack', { ...base, device_index: device.index }).catch(() => null);
        const chain = rack?.chains?.find((c) => (c.devices ?? []).some(isEqEight));
        if (chain) address = { ...base, device_index: device.index, chain_path: [[chain.index, chain.devices.find(isEqEight).index]] };
      }
      if (address && holdsLowCut(readBands(await parametersOf(cmd, address)))) names.push(`${track.name} (${device.name})`);
    }
  }
  return { names };
}

export async function noClosingUtility(cmd, set) {
  return { names: set.tracks.filter((t) => t.is_group && t.devices?.length > 0 && !isUtility(t.devices.at(-1))).map((t) => t.name) };
}

export async function plexariumAfterUtility(cmd, set) {
  const names = [...set.tracks, ...set.returns].filter((track) => {
    const utility = lastUtility(track);
    return utility && track.devices.some((d) => d.index > utility.index && /plexarium/i.test(d.name));
  }).map((t) => t.name);
  return { names };
}

const isLimiter = (d, words) => d.active !== false && (d.class_name === 'Limiter' || words.test(d.name));

export async function limitersOnMain(cmd, set) {
  const limiters = (set.master.devices ?? []).filter((d) => isLimiter(d, LIMITER));
  return { names: limiters.length > 1 ? [`${set.master.name}: ${limiters.map((d) => d.name).join(' + ')}`] : [] };
}

export async function groupLimiter(cmd, set) {
  return { names: set.tracks.filter((t) => t.is_group && (t.devices ?? []).some((d) => isLimiter(d, /pro-l/i))).map((t) => t.name) };
}

// In the order they run; severity sorts them afterwards.
export const CHECKS = [
  { check: 'stacked duckers', severity: 'fix', find: stackedDuckers, note: 'More than one ducker switched on: they multiply, and the part pumps twice as hard. Keep one.' },
  { check: 'groups without a ducker', severity: 'look', find: groupsWithoutDucker },
  { check: 'ducker at 0% wet', severity: 'info', find: duckerAtZero, note: 'A sidechained compressor that is off and at 0% wet: switching it on would do nothing until Dry/Wet comes up.' },
  { check: 'prepared filters switched off', severity: 'look', find: preparedFiltersOff, note: 'These hold a low-cut (and often a mud cut) that is not making any sound because its EQ or rack is off. Switch them on if the rules mean them to be on; else they are only a starting point.' },
  { check: 'no closing Utility', severity: 'look', find: noClosingUtility, note: "The group's chain does not end on a Utility, where the template keeps the trim, mono and width." },
  { check: 'Plexarium after the closing Utility', severity: 'info', find: plexariumAfterUtility, note: 'Plexarium reads what the Utility already trimmed: it reads the part after its fader-like trim, so compare parts with care.' },
  { check: 'limiters stacked on Main', severity: 'look', find: limitersOnMain, note: 'Two limiters in a row: the first does the work and the second only adds distortion, or they fight. Split the gain on purpose (clip, then one limiter) or keep one.' },
  { check: 'group limiter', severity: 'info', find: groupLimiter, note: 'A limiter on a group under the master limiter: fine as a safety, but it flattens the group\'s transients first.' },
];

export async function readSet(cmd) {
  const { tracks = [], returns = [], master = { name: 'Main', devices: [] } } = await cmd('get_tracks');
  const duckers = new Map();
  for (const track of tracks) duckers.set(track.index, await duckersOn(cmd, track));
  return { tracks, returns, master, duckers };
}
