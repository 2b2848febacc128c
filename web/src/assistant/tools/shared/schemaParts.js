// Schema pieces the session, mixer and device tools share.
import { chainPathSchema } from './schemas.js';

export const integer = (description) => (description ? { type: 'integer', description } : { type: 'integer' });
export const number = (description) => (description ? { type: 'number', description } : { type: 'number' });
export const text = (description) => (description ? { type: 'string', description } : { type: 'string' });
export const flag = (description) => (description ? { type: 'boolean', description } : { type: 'boolean' });
export const oneOf = (values, description) => ({ type: 'string', enum: values, ...(description ? { description } : {}) });

// A device's address: a return or a track (−1 Main), the device, a rack path.
export const addressProperties = Object.freeze({
  track_index: integer('-1 is Main'),
  return_index: integer('a return track instead of track_index'),
  device_index: integer(),
  chain_path: chainPathSchema,
});
