// sound_controls: a synth's controls by role, as Live shows them.
import { defineTool } from '../framework/assistantTool.js';
import { numberOr, textOr } from '../shared/inputs.js';
import { placeOrSelection } from '../shared/places.js';
import { ROLES, roleIndex } from './roles.js';
import { instrumentParams } from './synthControls.js';

const DESCRIPTION = "Finds the controls of a track's synth by role (cutoff, resonance, filter_env, drive, lfo_rate, lfo_amount, attack, release, dynamics, expression, vibrato, mod_wheel, wavetable, detune, osc_mix, fm, noise, warp, fx_mix, macro) from the names it shows Live. "
  + 'track_index defaults to the clip selected in Live; device_index to the first instrument.';

const hintFor = (device) => `${device} shows Live none of its controls. In Live, click Configure on the plug-in and move cutoff, resonance and the other controls you want in the plug-in's own window; they then appear here. Until then, put Live's Auto Filter after it (load_device) and shape that.`;

export const makeSoundControls = ({ cmd }) => defineTool({
  name: 'sound_controls',
  description: DESCRIPTION,
  input_schema: {
    type: 'object',
    properties: { track_index: { type: 'integer' }, device_index: { type: 'integer' } },
  },
  showsTrackIndices: true,
  run: async (input) => {
    const given = numberOr(input.track_index, null);
    const track = given ?? (await placeOrSelection(cmd, input)).track;
    const { device, params } = await instrumentParams(cmd, track, numberOr(input.device_index, undefined));
    const names = params.map((p) => p?.name);
    const roles = {};
    for (const role of ROLES) {
      const at = roleIndex(names, role);
      if (at < 0) continue;
      const p = params[at];
      roles[role] = { parameter: p.name, value: p.value, min: p.min, max: p.max, display: p.display };
    }
    const name = textOr(device.name);
    const result = { track_index: track, device: name, device_index: device.index, roles, parameter_count: params.length };
    if (params.length <= 1) result.hint = hintFor(name);
    return result;
  },
});
