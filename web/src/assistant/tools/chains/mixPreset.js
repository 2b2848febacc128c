// mix_preset: one of five named mixing setups, built from the core tools it
// is given (automate_arrangement and movement run from that list).
import { defineTool } from '../framework/assistantTool.js';
import { bassLayers, harmonicsBus, reverbDuck } from './presetLayers.js';
import { build, sendThrows } from './presetPasses.js';

const PRESETS = { bass_layers: bassLayers, xbus: harmonicsBus, reverb_duck: reverbDuck, throws: sendThrows, build };
const TEXTS = ['key', 'sub', 'mid', 'top', 'name', 'return_name', 'from', 'track_name', 'send'];
const NUMBERS = ['send_db', 'every_bars', 'from_bar', 'to_bar', 'db', 'beats'];

// The model's loose input, typed: a wrong type is as if not given.
function cleanInput(input) {
  const clean = {};
  for (const key of TEXTS) if (typeof input[key] === 'string' && input[key].trim() !== '') clean[key] = input[key].trim();
  for (const key of NUMBERS) if (typeof input[key] === 'number' && Number.isFinite(input[key])) clean[key] = input[key];
  if (Array.isArray(input.sends)) clean.sends = input.sends.filter((s) => typeof s === 'string');
  return clean;
}

const text = (description) => ({ type: 'string', description });
const number = (description) => ({ type: 'number', description });

export const makeMixPreset = ({ cmd, core = [] }) => defineTool({
  name: 'mix_preset',
  description: "Builds one named mixing setup. bass_layers: ducks the sub fully, the mid to 73% and leaves the top, keyed from the kick (key). xbus: a parallel harmonics return (Saturator, high-pass at 200 Hz, ducker, Utility) that the sends tracks feed at send_db. reverb_duck: ducks the reverb return (return_name) from a dry part (from). throws: records send throws into a return (send) at the end of every every_bars phrase (automate_arrangement). build: a build over from_bar to to_bar (movement). Never stacks a second ducker.",
  input_schema: {
    type: 'object',
    properties: {
      preset: { type: 'string', enum: Object.keys(PRESETS), description: 'the setup to build' },
      key: text('the track the duckers follow (default: a "drums low" track, else one with kick in its name)'),
      sub: text('bass_layers: the sub layer'),
      mid: text('bass_layers: the mid layer'),
      top: text('bass_layers: the top layer'),
      sends: { type: 'array', items: { type: 'string' }, description: 'xbus: the tracks that send into the new return' },
      send_db: number('xbus: their send level in dB (default -18)'),
      name: text('xbus: the new return\'s name (default "XBus")'),
      return_name: text('reverb_duck: the reverb return (default: the first return named like a reverb)'),
      from: text('reverb_duck: the dry part the reverb ducks from'),
      track_name: text('throws and build: the track'),
      send: text('throws: the return to throw into, by name'),
      every_bars: number('throws: phrase length in bars (default 8)'),
      from_bar: number('throws: first bar (default 1); build: first bar'),
      to_bar: number('throws: last bar (default four phrases on); build: last bar'),
      db: number('throws: the throw\'s send level in dB (default -8)'),
      beats: number('throws: how long each throw lasts before the phrase ends, in beats (default 1)'),
    },
    required: ['preset'],
  },
  run: async (input) => {
    if (typeof input.preset !== 'string' || !Object.hasOwn(PRESETS, input.preset)) throw new Error(`No preset ${input.preset}`);
    const preset = PRESETS[input.preset];
    const set = await cmd('get_tracks');
    const answer = await preset(cmd, { tracks: set.tracks ?? [], returns: set.returns ?? [] }, cleanInput(input), core);
    return answer.preset ? answer : { preset: input.preset, ...answer };
  },
});
