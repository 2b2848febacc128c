// Live's browser: search it, walk it, load from it.
import { commandTool, givenFields } from '../shared/commandTool.js';
import { numberOr, textOr } from '../shared/inputs.js';
import { integer, text } from '../shared/schemaParts.js';

const ROOTS = ['instruments', 'drums', 'sounds', 'audio_effects', 'midi_effects', 'plugins', 'max_for_live', 'user_library', 'packs', 'samples'];

export const makeFindInBrowser = commandTool({
  name: 'find_in_browser',
  description: `Searches Live's browser by name; every word of query must appear. root narrows it to one of ${ROOTS.join(', ')}. Items come with a path (and uri) that load_from_browser takes.`,
  properties: { query: text(), root: { type: 'string', enum: ROOTS }, limit: integer('20 by default') },
  required: ['query'],
  command: (input) => ['search_browser', {
    query: textOr(input.query), ...(typeof input.root === 'string' ? { root: input.root } : {}), limit: numberOr(input.limit, 20),
  }],
});

export const makeBrowse = commandTool({
  name: 'browse',
  description: 'Lists one folder of Live\'s browser by its path ("Drums/Drum Rack"); an empty path lists the roots.',
  properties: { path: text('folder path; "" for the roots') },
  command: (input) => ['browse', { path: textOr(input.path) }],
});

export const makeLoadFromBrowser = commandTool({
  name: 'load_from_browser',
  description: 'Loads a browser item (by path or uri from find_in_browser or browse) onto a track: an instrument or kit replaces the track\'s instrument, effects go after the selected device, and replace_device_index hot-swaps that device.',
  properties: { track_index: integer(), path: text(), uri: text(), replace_device_index: integer() },
  required: ['track_index'],
  command: (input) => ['load_browser_item', {
    track_index: numberOr(input.track_index, 0), ...givenFields(input, ['path', 'uri', 'replace_device_index']),
  }],
});
