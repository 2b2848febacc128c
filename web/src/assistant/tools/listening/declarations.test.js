import { describe, expect, it } from 'vitest';
import { commandRecorder } from '../../../../tests/fakes/liveKit/recorder.js';
import { declarationOf } from '../framework/assistantTool.js';
import { CHAIN_TOOL_NAMES, CORE_TOOL_NAMES } from '../framework/toolNames.js';
import { createToolbox } from '../framework/toolbox.js';
import { toolMakers } from '../registry.js';

const LISTENING = ['plexarium_live', 'mix_contribution', 'find_space', 'duck_check', 'mix_check', 'song_pass', 'try_move',
  'mix_fix', 'mix_review', 'mix_target', 'plexarium_key', 'plexarium_snapshots', 'plexarium_capture'];

describe('the listening tools in the tool list', () => {
  const tools = createToolbox({ send: commandRecorder({}).send, makers: toolMakers }).assistantTools();
  const declared = tools.map(declarationOf);

  it('come last, in their order, and bring the list to 92 names', () => {
    expect(declared.slice(-13).map((d) => d.name)).toEqual(LISTENING);
    expect(new Set([...CORE_TOOL_NAMES, ...CHAIN_TOOL_NAMES, 'in_range', ...LISTENING]).size).toBe(92);
  });

  it('are not name-wrapped, and require what they cannot run without', () => {
    const byName = Object.fromEntries(declared.map((d) => [d.name, d.input_schema]));
    for (const name of LISTENING) expect(byName[name].properties).not.toHaveProperty('track_name');
    const required = Object.fromEntries(LISTENING.map((name) => [name, byName[name].required ?? []]));
    expect(required).toMatchObject({ try_move: ['moves'], mix_target: ['reference'], plexarium_capture: ['name'], mix_check: [], song_pass: [] });
  });

  it('tell the model what the readings need and what each leaves alone', () => {
    const text = (name) => declared.find((d) => d.name === name).description;
    expect(text('mix_check')).toMatch(/duck, mirror_eq or timing.*true peak over 0 dBTP.*collapsed crest.*0\.16\.0/s);
    expect(text('duck_check')).toMatch(/cannot report a sidechain/);
    expect(text('song_pass')).toMatch(/leave Live alone while it plays/);
    expect(text('try_move')).toMatch(/bands_matched_db.*keep false auditions/s);
    expect(text('mix_fix')).toMatch(/never cuts the hero.*never adds duckers blind/s);
    expect(text('mix_review')).toMatch(/Read-only/);
    expect(text('mix_target')).toMatch(/one fixed band per region/);
    expect(text('plexarium_key')).toMatch(/0\.12\.0.*relative key/s);
    expect(text('plexarium_capture')).toMatch(/2-120.*from_bar to to_bar.*play/s);
    for (const name of LISTENING) if (name !== 'plexarium_snapshots' && name !== 'plexarium_key' && name !== 'plexarium_capture' && name !== 'song_pass') expect(text(name)).toMatch(/Live must be playing/);
  });
});
