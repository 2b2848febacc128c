// Mixer and device moves with the list of actions that takes them back. Every
// move is checked against the set before any changes it; when Live refuses
// one part-way, what was done is taken back before the error goes on.
import { isObject, list } from '../../bridge/read.js';
import { NO_MOVE } from './texts.js';

const has = (move, key) => move[key] !== undefined && move[key] !== null;
const named = (x) => typeof x === 'string' && x.trim() !== '';
const messageOf = (error) => (error instanceof Error ? error.message : String(error));

// {params: the command address, record: its get_tracks record, sends: its routing sends}.
function targetOf(move, tracks, routing) {
  const returns = list(tracks?.returns);
  if (named(move.return_name) || typeof move.return_index === 'number') {
    const byName = named(move.return_name);
    let index = byName ? returns.findIndex((r) => r?.name === move.return_name) : move.return_index;
    if (byName && index < 0) index = returns.findIndex((r) => String(r?.name ?? '').toLowerCase() === move.return_name.toLowerCase());
    if (!Number.isInteger(index) || !returns[index]) {
      throw new Error(`No return ${byName ? move.return_name : move.return_index} (returns: ${returns.map((r) => r?.name).join(', ')})`);
    }
    return { params: { return_index: index }, record: returns[index], sends: list(list(routing?.returns)[index]?.sends) };
  }
  const all = list(tracks?.tracks);
  if (named(move.track_name)) {
    let index = all.findIndex((t) => t?.name === move.track_name);
    if (index < 0) index = all.findIndex((t) => String(t?.name ?? '').toLowerCase() === move.track_name.toLowerCase());
    if (index < 0) throw new Error(`No track called "${move.track_name}" in the set now; call get_set`);
    return { params: { track_index: index }, record: all[index], sends: list(list(routing?.tracks)[index]?.sends) };
  }
  if (move.track_index === -1) return { params: { track_index: -1 }, record: tracks?.master ?? {}, sends: list(routing?.master?.sends) };
  if (!Number.isInteger(move.track_index) || !all[move.track_index]) throw new Error(`Track ${move.track_index} does not exist`);
  return { params: { track_index: move.track_index }, record: all[move.track_index], sends: list(list(routing?.tracks)[move.track_index]?.sends) };
}

// The changes of one move as [{type, params}, undo {type, params}], checked first.
async function plan(cmd, move, tracks, routing) {
  if (!isObject(move)) throw new Error(NO_MOVE);
  const { params, record, sends } = targetOf(move, tracks, routing);
  const steps = [];
  const step = (type, change, undo) => steps.push({ change: { type, params: { ...params, ...change } }, undo: { type, params: { ...params, ...undo } } });
  if (has(move, 'volume_db')) step('set_track_volume', { db: move.volume_db }, { value: record.volume });
  if (has(move, 'pan')) step('set_track_pan', { pan: move.pan }, { pan: record.pan });
  if (has(move, 'mute')) step('set_track_mute', { mute: move.mute === true }, { mute: record.muted === true });
  if (has(move, 'send_index') && has(move, 'send_db')) {
    const old = sends.find((s) => s?.index === move.send_index)?.value;
    step('set_send', { send_index: move.send_index, db: move.send_db }, { send_index: move.send_index, value: typeof old === 'number' ? old : 0 });
  }
  if (has(move, 'device_index')) {
    const device = { device_index: move.device_index, ...(Array.isArray(move.chain_path) ? { chain_path: move.chain_path } : {}) };
    if (has(move, 'device_on')) {
      const known = Array.isArray(move.chain_path) ? undefined : list(record.devices)[move.device_index]?.active;
      step('set_device_enabled', { ...device, enabled: move.device_on === true }, { ...device, enabled: known !== false });
    }
    if (typeof move.parameter === 'string' && (has(move, 'value') || has(move, 'target_display'))) {
      const read = await cmd('get_device_parameters', { ...params, ...device });
      const parameter = list(read?.parameters).find((p) => p?.name === move.parameter);
      if (!parameter) throw new Error(`No parameter ${move.parameter} on device ${move.device_index} of ${record.name ?? ''}`);
      const to = has(move, 'value') ? { value: move.value } : { target_display: move.target_display };
      step('set_device_parameter', { ...device, parameter: move.parameter, ...to }, { ...device, parameter: move.parameter, value: parameter.value });
    }
  }
  if (!steps.length) throw new Error(NO_MOVE);
  return steps;
}

// → {done: the replies, undo: the actions that take it back, newest first}.
export async function applyMixMoves(cmd, moves) {
  const tracks = await cmd('get_tracks', {});
  const routing = await cmd('get_routing', {});
  const steps = [];
  for (const move of list(moves)) steps.push(...(await plan(cmd, move, tracks, routing)));
  if (!steps.length) throw new Error(NO_MOVE);
  const done = [];
  const undo = [];
  for (const { change, undo: back } of steps) {
    try {
      done.push(await cmd(change.type, change.params));
    } catch (error) {
      const failed = [];
      for (const action of undo) await cmd(action.type, action.params).catch((e) => failed.push(messageOf(e)));
      const note = failed.length ? ` (putting back the earlier moves failed too: ${failed.join('; ')})` : ' (the earlier moves were put back)';
      throw new Error(`${messageOf(error)}${undo.length ? note : ''}`);
    }
    undo.unshift(back);
  }
  return { done, undo };
}
