// Automation lanes as the model gives them: points, or a shape drawn as points.
import { numberOr, textOr } from '../shared/inputs.js';
import { shapePoints } from '../shared/shapes.js';
import { waitForPass } from '../shared/waitForPass.js';
import { flag, integer, number, oneOf, text } from '../shared/schemaParts.js';

export const pointsSchema = {
  type: 'array',
  items: { type: 'object', properties: { time: number('beats'), value: number() } },
};

export const shapeProperties = {
  points: pointsSchema,
  shape: oneOf(['ramp', 's_curve', 'throw', 'cut'], 'drawn from..to over start..end when no points are given'),
  from: number(),
  to: number(),
  start: number('beats'),
  end: number('beats'),
};

export const laneProperties = {
  mixer: text('Volume, Pan, Send A ... (a mixer parameter instead of a device)'),
  device_index: integer(),
  parameter: text(),
  ...shapeProperties,
  db: flag('values in dB'),
};

// The given points (time and value 0 when not numbers), else the shape's.
export function pointsOf(input) {
  if (Array.isArray(input.points) && input.points.length > 0) {
    return input.points.map((p) => ({ time: numberOr(p?.time, 0), value: numberOr(p?.value, 0) }));
  }
  return shapePoints(textOr(input.shape, 'ramp'), numberOr(input.from, 0), numberOr(input.to, 1), numberOr(input.start, 0), numberOr(input.end, 4));
}

// " (the pass <ended>)" when a pass did not end by itself at the range's end.
export const endedNote = (reply) => (typeof reply?.ended === 'string' && reply.ended !== 'done' ? ` (the pass ${reply.ended})` : '');

// Starts a recorded pass and waits for its end: {result: both replies laid
// over each other, ended: the last pass reply}.
export async function recordPass(cmd, clock, type, params) {
  const started = await cmd(type, params);
  const ended = await waitForPass(cmd, numberOr(started?.seconds, 0), clock);
  return { result: { ...started, ...ended }, ended };
}
