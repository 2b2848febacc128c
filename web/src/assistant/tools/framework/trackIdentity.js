// Track identity: track indices the model read earlier are followed to where
// those tracks are now, through the script's track-list epochs.
import { isObject } from '../../../bridge/read.js';
import { isOlderScriptError } from '../shared/olderScript.js';
import { nameFields } from './trackNames.js';

const FOLLOWED_TAIL = ': Tessiva followed the tracks to where they are now; re-read get_set before the next write.';
const DELETED_TAIL = ': the set changed since it was read. Call get_set and use the tracks as they are now.';

const isIndex = (value) => typeof value === 'number' && Number.isInteger(value) && value >= 0;
const named = (value) => typeof value === 'string' && value.trim() !== '';
const whereNamed = (tool) => nameFields(tool.input_schema).some((field) => field.inWhere);

// An index inside a clip place held under key (where, source, chords).
function placeIndex(input, key, places) {
  const place = input[key];
  if (!isObject(place) || !isIndex(place.track_index)) return;
  places.push({ index: place.track_index, put: (copy, index) => { copy[key] = { ...copy[key], track_index: index }; } });
}

// The index places of an input, in the order they are remapped.
export function indexPlaces(input, { whereByName = false } = {}) {
  const places = [];
  if (!isObject(input)) return places;
  if (!named(input.track_name) && isIndex(input.track_index)) {
    places.push({ index: input.track_index, put: (copy, index) => { copy.track_index = index; } });
  }
  if (!named(input.to_track_name) && isIndex(input.to_track_index)) {
    places.push({ index: input.to_track_index, put: (copy, index) => { copy.to_track_index = index; } });
  }
  if (!(whereByName && named(input.track_name))) placeIndex(input, 'where', places);
  const { tracks } = input;
  if (Array.isArray(tracks) && tracks.length > 0 && tracks.every((t) => typeof t === 'number')) {
    tracks.forEach((index, at) => {
      places.push({ index, put: (copy, moved) => { copy.tracks = copy.tracks === tracks ? [...tracks] : copy.tracks; copy.tracks[at] = moved; } });
    });
  }
  placeIndex(input, 'source', places);
  placeIndex(input, 'chords', places);
  sectionPlaces(input, places);
  return places;
}

function sectionPlaces(input, places) {
  if (!Array.isArray(input.sections)) return;
  input.sections.forEach((section, s) => {
    if (!isObject(section) || !Array.isArray(section.clips)) return;
    section.clips.forEach((clip, c) => {
      if (!isObject(clip) || !isIndex(clip.track_index)) return;
      places.push({
        index: clip.track_index,
        put: (copy, index) => {
          if (copy.sections === input.sections) copy.sections = input.sections.map((x) => (isObject(x) && Array.isArray(x.clips) ? { ...x, clips: [...x.clips] } : x));
          copy.sections[s].clips[c] = { ...copy.sections[s].clips[c], track_index: index };
        },
      });
    });
  });
}

// One instance for the page, over the write-tracking command.
export function trackIdentity(command) {
  let last = null; // the newest track_epoch of any reply
  let seen = null; // the epoch at which the model last saw indices
  let off = false;

  async function cmd(type, params = {}) {
    const result = await command(type, params);
    if (isObject(result) && typeof result.track_epoch === 'number' && Number.isFinite(result.track_epoch)) last = result.track_epoch;
    return result;
  }

  // {input, moves} for the run, or a thrown error for a deleted track.
  async function followed(input, places) {
    if (seen === null || off || places.length === 0) return { input, moves: [] };
    let reply;
    try {
      reply = await command('remap_tracks', { seen_epoch: seen, indices: places.map((place) => place.index) });
    } catch (error) {
      if (isOlderScriptError(error)) off = true;
      return { input, moves: [] };
    }
    if (typeof reply?.epoch === 'number') last = reply.epoch;
    const moves = Array.isArray(reply?.moves) ? reply.moves.filter((m) => typeof m === 'string') : [];
    const deleted = moves.filter((move) => move.endsWith(' deleted'));
    if (deleted.length > 0) throw new Error(deleted.join('; ') + DELETED_TAIL);
    const indices = Array.isArray(reply?.indices) ? reply.indices : [];
    const copy = { ...input };
    places.forEach((place, at) => {
      if (typeof indices[at] === 'number') place.put(copy, indices[at]);
    });
    return { input: copy, moves };
  }

  function wrapOne(tool) {
    const whereByName = whereNamed(tool);
    return {
      ...tool,
      run: async (given) => {
        const input = isObject(given) ? given : {};
        const places = indexPlaces(input, { whereByName });
        try {
          const run = await followed(input, places);
          const result = await tool.run(run.input);
          if (run.moves.length === 0 || !isObject(result)) return result;
          const note = run.moves.join('; ') + FOLLOWED_TAIL;
          return { ...result, track_moved: typeof result.track_moved === 'string' ? `${note} ${result.track_moved}` : note };
        } finally {
          if (last !== null && (places.length > 0 || tool.showsTrackIndices)) seen = last;
        }
      },
    };
  }

  return { cmd, wrap: (tools) => tools.map(wrapOne), state: () => ({ last, seen, off }) };
}
