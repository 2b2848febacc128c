// Small tools for the framework's tests, under core names: a reader that
// shows indices, a writer, and a tool that shows none.
import { defineTool } from './assistantTool.js';

const trackIndex = { type: 'integer' };

export const readSet = ({ cmd }) => defineTool({
  name: 'get_set',
  description: 'Reads the tracks.',
  input_schema: { type: 'object', properties: {} },
  showsTrackIndices: true,
  run: async () => ({ tracks: (await cmd('get_tracks')).tracks.map((t) => t.name) }),
});

export const writeClip = ({ cmd }) => defineTool({
  name: 'write_clip',
  description: 'Writes a clip.',
  input_schema: { type: 'object', properties: { track_index: trackIndex, notes: { type: 'array' } }, required: ['track_index'] },
  run: async (input) => cmd('create_midi_clip', {
    track_index: input.track_index, clip_index: 1, name: 'Hook', length: 4, replace: true, notes: input.notes ?? [],
  }),
});

export const fireScene = ({ cmd }) => defineTool({
  name: 'fire_scene',
  description: 'Fires a scene.',
  input_schema: { type: 'object', properties: { scene_index: { type: 'integer' } } },
  run: async (input) => cmd('fire_scene', { scene_index: input.scene_index ?? 0 }),
});
