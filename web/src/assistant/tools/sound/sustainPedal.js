// sustain_pedal: pedals a piano or keys part with the harmony or on a grid,
// on the instrument's pedal parameter or held in the note lengths.
import { cleanNotes } from '../../../music/noteHelpers.js';
import { defineTool } from '../framework/assistantTool.js';
import { writeNotesBack } from '../shared/clipIo.js';
import { numberOr, textOr } from '../shared/inputs.js';
import { placeParams } from '../shared/places.js';
import { whereSchema } from '../shared/schemas.js';
import { inRange, inSongBeats, partClip } from './partClip.js';
import { PEDAL_MODES, pedalChanges, pedalEnvelope, pedalInNotes, pedalParameter } from './pedal.js';
import { instrumentParams } from './synthControls.js';

const METHODS = ['auto', 'parameter', 'notes'];
const ARRANGEMENT_NOTE = 'An arrangement clip keeps no envelopes Tessiva can write: record the pedal with automate_arrangement (lanes: arrangement_lanes), or use method notes.';
const NO_PEDAL = (instrument) => `${instrument} shows Live no sustain pedal parameter. Click Configure on the plug-in in Live and press its pedal control, or use method notes.`;
const BAKED = (instrument) => `${instrument} has no pedal parameter Live can see, so each note now holds to the next pedal change.`;

const DESCRIPTION = 'Pedals a piano or keys part: changes with the harmony (mode chords) or every bar, half bar or beat, written as an envelope on the instrument\'s sustain pedal parameter, '
  + 'or held in the note lengths (method notes; auto takes the parameter when Live shows one). Works on the clip selected in Live unless where is given.';

export const makeSustainPedal = ({ cmd }) => defineTool({
  name: 'sustain_pedal',
  description: DESCRIPTION,
  input_schema: {
    type: 'object',
    properties: {
      where: whereSchema,
      mode: { type: 'string', enum: PEDAL_MODES },
      method: { type: 'string', enum: METHODS },
      catch_after: { type: 'number', description: 'beats after a change before the pedal goes down again (0.08)' },
    },
  },
  run: async (input) => {
    const { place, clip, notes, length, arrangement } = await partClip(cmd, input);
    const mode = PEDAL_MODES.includes(input.mode) ? input.mode : 'chords';
    const method = METHODS.includes(input.method) ? input.method : 'auto';
    const changes = pedalChanges(notes, mode, length);
    const { device, params } = await instrumentParams(cmd, place.track);
    const instrument = textOr(device.name);
    const pedal = method === 'notes' ? null : params[pedalParameter(params.map((p) => textOr(p?.name)))] ?? null;
    if (method === 'parameter' && !pedal) throw new Error(NO_PEDAL(instrument));
    if (pedal && (!arrangement || method === 'parameter')) {
      const range = { min: numberOr(pedal.min, 0), max: numberOr(pedal.max, 1) };
      const points = inRange(pedalEnvelope(changes, length, numberOr(input.catch_after, 0.08)), range);
      const answer = { clip: clip.name, method: 'parameter', parameter: `${instrument}: ${pedal.name}`, changes };
      const address = { device_index: device.index, parameter: pedal.index ?? pedal.name };
      if (arrangement) {
        return { ...answer, arrangement_lanes: [{ ...address, points: inSongBeats(points, place.start) }], note: ARRANGEMENT_NOTE };
      }
      await cmd('set_clip_envelope', { ...placeParams(place), ...address, points });
      return answer;
    }
    await writeNotesBack(cmd, place, clip, cleanNotes(pedalInNotes(notes, changes, length), length));
    return { clip: clip.name, method: 'notes', note: BAKED(instrument), changes };
  },
});
