// in_range: runs one clip tool over every arrangement clip in the loop brace.
import { isObject, list } from '../../../bridge/read.js';
import { defineTool } from '../framework/assistantTool.js';
import { IN_RANGE_TOOL_NAMES } from '../framework/toolNames.js';
import { numberOr, textOr } from '../shared/inputs.js';
import { beatsPerBarOfLive } from '../shared/signature.js';

const TOLERANCE = 1e-6;
const DESCRIPTION = 'Runs one clip tool on every arrangement clip inside the loop brace (select a range in Live and press Ctrl+L / Cmd+L). '
  + 'tracks default to the selected track; clips that only overlap the brace count too, unless whole_clips_only. '
  + 'args are that tool\'s arguments without where: each clip is given as where.';

const inside = (clip, from, to, whole) => (whole
  ? clip.start >= from - TOLERANCE && clip.end <= to + TOLERANCE
  : clip.start < to - TOLERANCE && clip.end > from + TOLERANCE);

const messageOf = (error) => (error instanceof Error ? error.message : String(error));

// tools: the core and chain tools, unwrapped, that in_range may run.
export function makeInRange(context, tools) {
  const { cmd } = context;
  return defineTool({
    name: 'in_range',
    description: DESCRIPTION,
    input_schema: {
      type: 'object',
      properties: {
        tool: { type: 'string', enum: [...IN_RANGE_TOOL_NAMES] },
        args: { type: 'object', description: "the tool's arguments, without where" },
        tracks: { type: 'array', items: { type: 'integer' } },
        whole_clips_only: { type: 'boolean' },
      },
      required: ['tool'],
    },
    showsTrackIndices: true,
    run: async (input) => {
      const name = textOr(input.tool);
      const tool = IN_RANGE_TOOL_NAMES.includes(name) ? tools.find((t) => t.name === name) : undefined;
      if (!tool) throw new Error(`in_range runs ${IN_RANGE_TOOL_NAMES.join(', ')}`);
      const selection = await cmd('get_selection', {});
      const loop = selection?.loop;
      if (!isObject(loop) || numberOr(loop.length, 0) <= 0) throw new Error('No loop brace: select the range in Live and press Ctrl+L (Cmd+L).');
      const from = numberOr(loop.start, 0);
      const to = from + loop.length;
      const given = list(input.tracks).filter((t) => typeof t === 'number');
      const selected = numberOr(selection?.selected_track, -1);
      const tracks = given.length > 0 ? given : (selected >= 0 ? [selected] : []);
      if (tracks.length === 0) throw new Error('No track: select one in Live or pass tracks.');
      const beatsPerBar = beatsPerBarOfLive(selection);
      const bar = (beat) => beat / beatsPerBar + 1;
      const args = isObject(input.args) ? input.args : {};
      const results = [];
      for (const track of tracks) {
        const listed = list((await cmd('get_arrangement_clips', { track_index: track }))?.tracks)[0];
        const clips = list(listed?.clips).filter((clip) => inside(clip, from, to, input.whole_clips_only === true));
        for (const clip of clips) {
          const entry = { track: textOr(listed?.name), clip: textOr(clip.name), bar: bar(clip.start) };
          try {
            entry.result = await tool.run({ ...args, where: { track_index: track, start: clip.start } });
          } catch (error) {
            entry.error = messageOf(error);
          }
          results.push(entry);
        }
      }
      return { range: `bars ${bar(from)}-${bar(to)}`, clips: results.length, results };
    },
  });
}
