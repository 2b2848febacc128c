// get_set: the set at a glance, one track in full, or Live's raw replies.
import { list } from '../../../bridge/read.js';
import { defineTool } from '../framework/assistantTool.js';
import { beatsPerBarOfLive } from '../shared/signature.js';
import { compactPicture } from './setOverview.js';

const DESCRIPTION = 'Reads the Live set: tempo, signature, key, tracks with their instruments and clips, returns, scenes and locators. '
  + 'Call it first, before writing anything. track_index reads one track in full (its session and arrangement clips); '
  + 'detail gives Live\'s raw replies.';

async function readSet(cmd) {
  const [session, tracks, clips, scenes, locators, arrangement] = await Promise.all([
    cmd('get_session_info', {}), cmd('get_tracks', {}), cmd('get_clips', {}), cmd('get_scenes', {}), cmd('get_locators', {}),
    cmd('get_arrangement_clips', {}).catch(() => null),
  ]);
  return { session, tracks, clips, arrangement, scenes, locators };
}

function oneTrack(replies, index) {
  const track = list(replies.tracks?.tracks).find((t) => t?.index === index);
  if (!track) throw new Error(`Track ${index} does not exist`);
  const clipsOf = (reply) => list(list(reply?.tracks).find((t) => t?.index === index)?.clips);
  return { track, session_clips: clipsOf(replies.clips), arrangement_clips: clipsOf(replies.arrangement) };
}

export const makeGetSet = ({ cmd }) => defineTool({
  name: 'get_set',
  description: DESCRIPTION,
  input_schema: {
    type: 'object',
    properties: {
      detail: { type: 'boolean', description: "Live's raw replies" },
      track_index: { type: 'integer', description: 'one track in full' },
    },
  },
  showsTrackIndices: true,
  run: async (input) => {
    const replies = await readSet(cmd);
    if (input.detail === true) return replies;
    if (typeof input.track_index === 'number') return oneTrack(replies, input.track_index);
    return compactPicture(replies, beatsPerBarOfLive(replies.session));
  },
});
