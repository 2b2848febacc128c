// Schemas the clip writers share: a note list, and the replace flag.
export const notesSchema = Object.freeze({
  type: 'array',
  items: {
    type: 'object',
    properties: {
      pitch: { type: 'integer' },
      start: { type: 'number', description: 'beats from the clip start' },
      duration: { type: 'number' },
      velocity: { type: 'integer' },
      probability: { type: 'number', description: '0-1 (Live 11+)' },
      velocity_deviation: { type: 'number' },
      release_velocity: { type: 'integer' },
    },
    required: ['pitch', 'start', 'duration', 'velocity'],
  },
});

export const replaceSchema = Object.freeze({ type: 'boolean', description: 'overwrite a clip already there; only when the producer asked' });

export const nameSchema = (fallback) => ({ type: 'string', description: `clip name ("${fallback}" by default)` });
