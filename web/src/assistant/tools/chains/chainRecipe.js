// chain_recipe: give a track the chain of a model track in its group.
import { defineTool } from '../framework/assistantTool.js';
import { chainTail, loadDeviceBefore } from '../shared/deviceChain.js';
import { flagOr, textOr } from '../shared/inputs.js';
import { carriesGain } from './chainModel.js';
import { isUtility } from './chainFinders.js';
import { planRecipe } from './recipePlan.js';

const NEXT = 'Play it and run mix_check (and duck_check when it sits in a ducked group).';

const quietly = async (step) => {
  try {
    await step();
  } catch {
    // as the plan says: a send or switch this track lacks is left
  }
};

async function writeEqBands(cmd, address, bands) {
  const names = (await cmd('get_device_parameters', address)).parameters.map((p) => p.name);
  const set = (parameter, params) => cmd('set_device_parameter', { ...address, parameter, ...params });
  for (let band = 1; band <= 8; band += 1) await quietly(() => set(`${band} Filter On A`, { value: 0 }));
  for (const { band, type, hz, gain, q } of bands) {
    await set(`${band} Filter On A`, { value: 1 });
    await set(`${band} Filter Type A`, { value: type });
    await set(`${band} Frequency A`, { target_display: hz });
    if (carriesGain(type)) await set(`${band} Gain A`, { value: gain });
    const qName = [`${band} Resonance A`, `${band} Q A`].find((name) => names.includes(name));
    if (qName) await set(qName, { value: q });
  }
}

async function runRecipe(cmd, input, read) {
  const { plan, track, model, eq, bands, sends, output, utility } = read;
  const target = { track_index: track.index };
  const done = [];
  const current = (await cmd('get_track_io', target)).output?.type ?? '';
  if (current.toLowerCase() !== String(output).toLowerCase()) {
    await cmd('set_track_io', { ...target, output });
    done.push(`output to ${output}`);
  }
  if (bands.length > 0) {
    const loaded = await loadDeviceBefore(cmd, target, 'EQ Eight', chainTail(track.devices ?? []));
    const address = { ...target, device_index: loaded.device_index };
    await writeEqBands(cmd, address, bands);
    const eqOn = typeof input.eq_on === 'boolean' ? input.eq_on : eq.on;
    let line = `EQ Eight at ${loaded.device_index} with ${bands.length} band(s)`;
    if (!eqOn) {
      await cmd('set_device_enabled', { ...address, enabled: false });
      line += typeof input.eq_on === 'boolean' ? ', switched off' : ", switched off like the model's";
    }
    done.push(line);
  }
  for (const send of sends) await quietly(() => cmd('set_send', { ...target, send_index: send.index, value: send.value }));
  if (sends.some((s) => s.value > 0)) done.push(`sends as ${model.name}`);
  if (utility) {
    const devices = (await cmd('get_tracks')).tracks[track.index]?.devices ?? [];
    let index = devices.length - 1;
    if (!isUtility(devices[index])) {
      index = (await cmd('load_device', { ...target, name: 'Utility' })).device_index;
      done.push('closing Utility added');
    }
    const copied = [];
    for (const control of utility) {
      const reply = await cmd('set_device_parameter', { ...target, device_index: index, parameter: control.name, value: control.value });
      copied.push(`${control.name} ${reply.display ?? reply.value}`);
    }
    done.push(`Utility as ${model.name}'s (${copied.join(', ')})`);
  }
  return { ...plan, done, next: NEXT };
}

export const makeChainRecipe = ({ cmd }) => defineTool({
  name: 'chain_recipe',
  description: "Gives a track the chain of a model track in the same set, the way a mixing template does: the model's output, a fresh EQ Eight with the model's bands nudged off the frequencies its group already uses, the model's sends and its closing Utility. The model is like, else the first track of the group with an EQ. dry_run answers the plan and changes nothing. A group's ducker is reported, never added.",
  input_schema: {
    type: 'object',
    properties: {
      track_name: { type: 'string', description: 'the track to set up' },
      like: { type: 'string', description: 'the model track (default: the first track of the group with an EQ)' },
      group: { type: 'string', description: "the group whose tracks are the neighbours and where the output goes (default: the track's own group)" },
      dry_run: { type: 'boolean', description: 'answer the plan only' },
      eq_on: { type: 'boolean', description: "switch the new EQ on even if the model's is off (default: as the model)" },
    },
    required: ['track_name'],
  },
  run: async (input) => {
    const clean = { track_name: textOr(input.track_name), like: textOr(input.like), group: textOr(input.group), eq_on: input.eq_on };
    const read = await planRecipe(cmd, clean);
    if (flagOr(input.dry_run)) return { dry_run: true, ...read.plan };
    return runRecipe(cmd, clean, read);
  },
});
