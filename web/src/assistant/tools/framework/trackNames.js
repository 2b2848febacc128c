// The track-name wrapper: a tool that takes a track index may be given the
// track's name instead, looked up in the set as it is when the call runs.
import { isObject } from '../../../bridge/read.js';

const NAME_TEXT = (field) => `the track's name, checked against the set when the call runs (wins over ${field}, which may have moved)`;
const MOVED_TAIL = ': the set changed, so re-read get_set before the next write.';

// The index fields a tool's schema offers for names: [{index, name, inWhere}].
// A tool with where and no top-level track_index names where.track_index.
export function nameFields(schema) {
  const properties = schema?.properties ?? {};
  const fields = [];
  if (properties.track_index) fields.push({ index: 'track_index', name: 'track_name', inWhere: false });
  else if (isObject(properties.where) && properties.where.properties?.track_index) {
    fields.push({ index: 'where.track_index', name: 'track_name', inWhere: true });
  }
  if (properties.to_track_index) fields.push({ index: 'to_track_index', name: 'to_track_name', inWhere: false });
  return fields;
}

const withoutItem = (list, item) => (Array.isArray(list) ? list.filter((entry) => entry !== item) : list);

function namedSchema(schema, fields) {
  const properties = { ...schema.properties };
  let required = schema.required;
  for (const field of fields) {
    properties[field.name] = { type: 'string', description: NAME_TEXT(field.index) };
    if (field.inWhere) {
      const where = { ...properties.where };
      where.required = withoutItem(where.required, 'track_index');
      if (where.required?.length === 0) delete where.required;
      properties.where = where;
    } else {
      required = withoutItem(required, field.index);
    }
  }
  const named = { ...schema, properties };
  if (required?.length) named.required = required;
  else delete named.required;
  return named;
}

const readIndex = (input, field) => (field.inWhere ? (isObject(input.where) ? input.where.track_index : undefined) : input[field.index]);

function writeIndex(input, field, index) {
  if (field.inWhere) input.where = { ...(isObject(input.where) ? input.where : {}), track_index: index };
  else input[field.index] = index;
}

// The one track called name: exactly, else ignoring case.
function findTrack(tracks, name, field) {
  const wanted = name.trim();
  let found = tracks.filter((track) => track.name === wanted);
  if (found.length === 0) found = tracks.filter((track) => track.name.toLowerCase() === wanted.toLowerCase());
  if (found.length === 0) throw new Error(`No track called "${wanted}" in the set now; call get_set and use a name from it.`);
  if (found.length > 1) {
    const indices = found.map((track) => track.index).join(', ');
    throw new Error(`${found.length} tracks are called "${wanted}" (track_index ${indices}): give ${field.index} instead, after get_set.`);
  }
  return found[0].index;
}

async function listTracks(cmd) {
  const reply = await cmd('get_tracks', {});
  const tracks = Array.isArray(reply?.tracks) ? reply.tracks : [];
  return tracks.map((track, position) => ({
    index: typeof track?.index === 'number' ? track.index : position,
    name: typeof track?.name === 'string' ? track.name : '',
  }));
}

export function withTrackNames(tool, cmd) {
  const fields = nameFields(tool.input_schema);
  if (fields.length === 0) return tool;
  return {
    ...tool,
    input_schema: namedSchema(tool.input_schema, fields),
    run: async (given) => {
      const input = isObject(given) ? { ...given } : {};
      const notes = [];
      let tracks = null;
      for (const field of fields) {
        const name = input[field.name];
        if (typeof name !== 'string' || name.trim() === '') continue;
        tracks ??= await listTracks(cmd);
        const found = findTrack(tracks, name, field);
        const before = readIndex(input, field);
        if (typeof before === 'number' && before !== found) notes.push(`"${name.trim()}" is track_index ${found} now, not ${before}`);
        writeIndex(input, field, found);
        delete input[field.name];
      }
      const result = await tool.run(input);
      if (notes.length === 0 || !isObject(result)) return result;
      return { ...result, track_moved: notes.join('; ') + MOVED_TAIL };
    },
  };
}
