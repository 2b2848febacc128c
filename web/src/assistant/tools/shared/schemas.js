// Schemas and records several tools share: the clip place, the device
// address, chain paths and notes as Live takes them.
import { isObject } from '../../../bridge/read.js';
import { numberOr } from './inputs.js';

export const whereSchema = Object.freeze({
  type: 'object',
  properties: {
    track_index: { type: 'integer' },
    clip_index: { type: 'integer' },
    start: { type: 'number', description: 'beats' },
    length: { type: 'number' },
  },
  required: ['track_index'],
  description: "Where the clip goes. Session: {track_index, clip_index}. Arrangement: {track_index, start} in beats (plus optional length). Use get_selection to resolve 'here'.",
});

export const chainPathSchema = Object.freeze({
  type: 'array',
  items: { type: 'array', items: { type: 'integer' }, minItems: 2, maxItems: 2 },
  description: 'inside a rack: [[chain_index, device_index], ...] from the rack at device_index (the rack tool lists chains and devices); nested racks take more steps',
});

// {return_index} or {track_index}, then device_index and chain_path.
export function deviceAddress(input) {
  const address = typeof input.return_index === 'number' ? { return_index: input.return_index } : { track_index: numberOr(input.track_index, 0) };
  address.device_index = numberOr(input.device_index, 0);
  if (Array.isArray(input.chain_path)) address.chain_path = input.chain_path;
  return address;
}

// A note as sent to Live: the Live 11 fields only where they say something.
export function noteForLive(note) {
  const sent = {
    pitch: note.pitch, start: note.start, duration: note.duration, velocity: note.velocity, mute: note.mute === true,
  };
  if (typeof note.probability === 'number' && note.probability < 1) sent.probability = note.probability;
  if (typeof note.velocity_deviation === 'number' && note.velocity_deviation !== 0) sent.velocity_deviation = note.velocity_deviation;
  if (typeof note.release_velocity === 'number') sent.release_velocity = note.release_velocity;
  return sent;
}

export const notesForLive = (notes) => (Array.isArray(notes) ? notes.filter(isObject).map(noteForLive) : []);
