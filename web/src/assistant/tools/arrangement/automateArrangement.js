// automate_arrangement: arrangement automation, recorded by one pass of
// Live over the range while the script moves the parameters.
import { isObject, list } from '../../../bridge/read.js';
import { defineTool } from '../framework/assistantTool.js';
import { numberOr } from '../shared/inputs.js';
import { flag, integer, number } from '../shared/schemaParts.js';
import { endedNote, laneProperties, pointsOf, recordPass } from './lanes.js';

const ADVICE = '. Most often Live was played, stopped or the playhead moved during the pass, or the points hold one value over the range. Check the lane in Live, then run it again with the transport left alone.';

const DESCRIPTION = 'Records automation into the arrangement: Live gives scripts no way to draw it, so one pass plays the range with arrangement record punched in on it (every track disarmed for the pass) and moves the parameters along the points. '
  + 'Times are song beats (bar N starts at beat 4 × (N − 1)). Give lanes, or one lane\'s fields at the top: mixer (Volume, Pan, Send A, ...) or device_index and parameter, points {time, value} or a shape (ramp, s_curve, throw, cut) from..to over start..end; the cut shape makes a gap (for example volume from 0 to -70 dB over the beat before a drop). '
  + 'db or display true give values in dB or as Live shows them. start and end (with a lanes list) default to the first and last point; preroll is beats played before the range. '
  + 'A pass takes as long as the range plays (about 17 s for 8 bars at 112 BPM); stopping Live\'s transport abandons it, and playing, stopping or moving the playhead ends it. '
  + 'Tempo automation goes on Main (track_index -1, mixer, parameter Tempo, values in BPM), as do the crossfader (-1..1) and cue. track_name guards against a set that changed.';

function laneOf(input) {
  const lane = { mixer: input.mixer, device_index: numberOr(input.device_index, 0), parameter: input.parameter, db: input.db, display: input.display, points: pointsOf(input) };
  for (const key of Object.keys(lane)) if (lane[key] === undefined) delete lane[key];
  return lane;
}

export const makeAutomateArrangement = ({ cmd, clock }) => defineTool({
  name: 'automate_arrangement',
  description: DESCRIPTION,
  input_schema: {
    type: 'object',
    properties: {
      track_index: integer('-1 is Main'),
      lanes: {
        type: 'array',
        items: { type: 'object', properties: { ...laneProperties, display: flag('values as Live shows them') } },
      },
      ...laneProperties,
      display: flag('values as Live shows them'),
      preroll: number('beats played before the range (4)'),
    },
    required: ['track_index'],
  },
  run: async (input) => {
    const listed = list(input.lanes).filter(isObject);
    const lanes = listed.length > 0 ? listed.map(laneOf) : [laneOf(input)];
    const params = { track_index: numberOr(input.track_index, 0), lanes };
    if (listed.length > 0) {
      if (typeof input.start === 'number') params.start = input.start;
      if (typeof input.end === 'number') params.end = input.end;
    }
    if (typeof input.preroll === 'number') params.preroll = input.preroll;
    const { result, ended } = await recordPass(cmd, clock, 'start_automation_pass', params);
    const empty = list(ended?.lanes).filter((lane) => numberOr(lane?.moves, 0) === 0);
    if (empty.length > 0) {
      result.warning = `Nothing was recorded on ${empty.map((lane) => lane.parameter).join(', ')}${endedNote(ended)}${ADVICE}`;
    }
    return result;
  },
});
