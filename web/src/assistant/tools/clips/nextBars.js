// next_bars: what comes after the looped section, written after the brace in
// the arrangement, or as takes in free session slots to audition.
import { isObject, list } from '../../../bridge/read.js';
import { matchDrumPads } from '../../../music/generators/drumKit.js';
import { varySection } from '../../../music/generators/varySection.js';
import { barOfBeat } from '../../../music/bars.js';
import { clamp } from '../../../music/noteHelpers.js';
import { defineTool } from '../framework/assistantTool.js';
import { padNames } from '../shared/drumKits.js';
import { flagOr, numberOr, textOr } from '../shared/inputs.js';
import { notesForLive } from '../shared/schemas.js';
import { scaleOfLive } from '../shared/songScale.js';
import { beatsPerBarOfLive } from '../shared/signature.js';
import { replaceSchema } from './clipSchemas.js';

const MODES = ['continue', 'variation', 'build', 'breakdown'];
const EPS = 1e-6;
const NOTHING = 'nothing to carry on from in the last bars of the brace';
const messageOf = (error) => (error instanceof Error ? error.message : String(error));

async function braceOf(cmd) {
  const selection = await cmd('get_selection', {});
  const loop = selection?.loop;
  if (!isObject(loop) || !(numberOr(loop.length, 0) > 0)) throw new Error('No loop brace: select the section in Live and press Ctrl+L (Cmd+L).');
  const start = numberOr(loop.start, 0);
  return { start, end: start + loop.length, length: loop.length, beatsPerBar: beatsPerBarOfLive(selection) };
}

async function songKey(cmd) {
  const info = await cmd('get_session_info', {});
  const named = typeof info?.scale_name === 'string' && info.scale_name !== '';
  return { steps: named ? scaleOfLive(info.scale_name).steps : [], root: typeof info?.root_note === 'number' ? info.root_note : 0 };
}

// The notes of the track's clips sounding inside the brace, timed from its start.
async function sectionOf(cmd, trackIndex, clips, brace) {
  const notes = [];
  for (const clip of clips) {
    const reply = await cmd('get_arrangement_clip_notes', { track_index: trackIndex, start: clip.start });
    for (const note of list(reply?.notes)) {
      const at = clip.start + numberOr(note.start, 0);
      if (at >= brace.start - EPS && at < brace.end - EPS) notes.push({ ...note, start: at - brace.start });
    }
  }
  return notes;
}

async function kitOf(cmd, trackIndex) {
  const pads = await padNames(cmd, trackIndex);
  return pads.size > 0 ? matchDrumPads([...pads].map(([note, name]) => ({ note, name }))) : undefined;
}

async function freeSlot(cmd, trackIndex) {
  const listed = list((await cmd('get_clips', { track_index: trackIndex }))?.tracks)[0];
  const taken = new Set(list(listed?.clips).map((c) => c.index));
  let slot = 0;
  while (taken.has(slot)) slot += 1;
  if (slot >= numberOr(listed?.slots, 0)) await cmd('create_scene', { index: -1, name: '' });
  return slot;
}

export const makeNextBars = ({ cmd }) => defineTool({
  name: 'next_bars',
  description: 'Writes what comes after the looped section on each MIDI track: continue, variation, build or breakdown. '
    + 'It needs a loop brace over the section (select it in Live and press Ctrl+L / Cmd+L) and writes after it in the arrangement, '
    + 'or as takes in free session slots to audition (place session).',
  input_schema: {
    type: 'object',
    properties: {
      mode: { type: 'string', enum: MODES },
      bars: { type: 'number', description: "bars to write (the brace's length by default)" },
      tracks: { type: 'array', items: { type: 'integer' }, description: 'track indices (every MIDI track in the brace by default)' },
      amount: { type: 'number', description: '0-1: how far it moves from the section' },
      place: { type: 'string', enum: ['arrangement', 'session'] },
      takes: { type: 'integer', description: 'session takes, 1-4' },
      seed: { type: 'integer' },
      replace: replaceSchema,
    },
  },
  run: async (input) => {
    const brace = await braceOf(cmd);
    const { beatsPerBar } = brace;
    const length = typeof input.bars === 'number' && input.bars > 0 ? input.bars * beatsPerBar : brace.length;
    const key = await songKey(cmd);
    const tracks = list((await cmd('get_tracks', {}))?.tracks);
    const arranged = list((await cmd('get_arrangement_clips', {}))?.tracks);
    const mode = MODES.includes(input.mode) ? input.mode : 'continue';
    const session = input.place === 'session';
    const takes = session ? clamp(Math.round(numberOr(input.takes, 1)), 1, 4) : 1;
    const chosen = list(input.tracks).filter((t) => typeof t === 'number');
    const seed = numberOr(input.seed, 5);
    const results = [];
    for (const listed of arranged) {
      const track = tracks.find((t) => t?.index === listed?.index);
      if (!track || track.type !== 'midi' || /sidechain/i.test(textOr(track.name))) continue;
      if (chosen.length > 0 && !chosen.includes(track.index)) continue;
      const clips = list(listed.clips).filter((c) => c.is_midi !== false && c.start < brace.end - EPS && c.end > brace.start + EPS);
      if (clips.length === 0) continue;
      const notes = await sectionOf(cmd, track.index, clips, brace);
      if (notes.length === 0) continue;
      const kit = await kitOf(cmd, track.index);
      for (let k = 0; k < takes; k += 1) {
        const varied = varySection(notes, {
          mode, sourceLength: brace.length, length, amount: numberOr(input.amount, 0.5), scale: key.steps, root: key.root, beatsPerBar, seed: seed + 17 * k, kit,
        });
        const name = `${textOr(clips[0].name) || textOr(track.name)} (${mode}${takes > 1 ? ` ${k + 1}` : ''})`;
        if (varied.notes.length === 0) {
          results.push({ track: track.name, skipped: NOTHING });
          continue;
        }
        try {
          if (session) {
            const slot = await freeSlot(cmd, track.index);
            await cmd('create_midi_clip', { track_index: track.index, clip_index: slot, name, length, notes: notesForLive(varied.notes) });
            results.push({ track: track.name, slot, clip: name, notes: varied.notes.length, what: varied.summary });
          } else {
            await cmd('create_arrangement_clip', {
              track_index: track.index, start: brace.end, length, name, replace: flagOr(input.replace), notes: notesForLive(varied.notes),
            });
            results.push({ track: track.name, bar: barOfBeat(brace.end, beatsPerBar), clip: name, notes: varied.notes.length, what: varied.summary });
          }
        } catch (error) {
          results.push({ track: track.name, error: messageOf(error) });
        }
      }
    }
    if (results.length === 0) throw new Error('No MIDI clips in the loop brace on those tracks.');
    return {
      section: `bars ${barOfBeat(brace.start, beatsPerBar)}-${barOfBeat(brace.end, beatsPerBar)}`,
      wrote: session ? 'session slots, to audition' : `bars ${barOfBeat(brace.end, beatsPerBar)}-${barOfBeat(brace.end + length, beatsPerBar)}`,
      mode,
      results,
    };
  },
});
