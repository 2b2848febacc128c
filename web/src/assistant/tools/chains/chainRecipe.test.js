import { describe, expect, it } from 'vitest';
import { fakeLiveSuite } from '../../../../tests/fakes/liveKit/index.js';
import { makeChainRecipe } from './chainRecipe.js';

const TOP_BASS = 7;

describe('chain_recipe on the template set', () => {
  const at = fakeLiveSuite('template.json');
  const recipe = (input) => makeChainRecipe({ cmd: at.cmd }).run(input);
  const journal = async () => (await at.live.op('journal')).journal.length;
  const devicesOf = async (index) => (await at.cmd('get_tracks')).tracks[index].devices.map((d) => d.name);
  const parameter = async (address, name) => (await at.cmd('get_device_parameters', address)).parameters.find((p) => p.name === name);

  const plan = {
    track: 'Top Bass',
    like: 'Sub',
    output: 'Bass',
    eq: { from: 'EQ Eight', model_on: true, bands: ['1: low cut 12 31 Hz', '3: bell 960 Hz 2.0 dB'] },
    sends: ['Reverb 0.250'],
    utility: { 'Stereo Width': '0.00 %', Mono: 'On', 'Bass Mono': 'On', 'Bass Freq': '150.00 Hz' },
    group_ducker: 'Compressor, Kickstart 2',
  };

  it('answers the plan on a dry run and changes nothing in Live', async () => {
    const before = await journal();
    expect(await recipe({ track_name: 'top bass', dry_run: true })).toEqual({ dry_run: true, ...plan });
    expect(await journal()).toBe(before);
  });

  it('fails on a missing name before any change', async () => {
    const before = await journal();
    for (const [input, message] of [
      [{ track_name: 'Tuba' }, 'No track called Tuba'],
      [{ track_name: 'Top Bass', like: 'Tuba' }, 'No track called Tuba'],
      [{ track_name: 'Top Bass', group: 'Strings' }, 'No group called Strings'],
      [{ track_name: 'Kick Top', group: 'Pads' }, 'No model track with an EQ in Pads: name one with like.'],
    ]) await expect(recipe(input)).rejects.toThrow(message);
    expect(await journal()).toBe(before);
  });

  it("takes a model EQ from inside its mixing rack", async () => {
    const result = await recipe({ track_name: 'Top Bass', like: 'Mid Bass', dry_run: true });
    expect(result.eq).toEqual({ from: 'Mix Rack > EQ Eight', model_on: true, bands: ['2: bell 1050 Hz -1.0 dB'] });
    expect(result.utility).toBe('the model has none');
  });

  it('builds the chain as its done lines say', async () => {
    const result = await recipe({ track_name: 'Top Bass' });
    expect(result).toEqual({
      ...plan,
      done: ['output to Bass', 'EQ Eight at 1 with 2 band(s)', 'sends as Sub', 'closing Utility added',
        "Utility as Sub's (Stereo Width 0.00 %, Mono On, Bass Mono On, Bass Freq 150.00 Hz)"],
      next: 'Play it and run mix_check (and duck_check when it sits in a ducked group).',
    });
    expect(await devicesOf(TOP_BASS)).toEqual(['Operator', 'EQ Eight', 'Utility']);
    expect((await at.cmd('get_track_io', { track_index: TOP_BASS })).output.type).toBe('Bass');
    const eq = { track_index: TOP_BASS, device_index: 1 };
    const on = [];
    for (let band = 1; band <= 8; band += 1) if ((await parameter(eq, `${band} Filter On A`)).value === 1) on.push(band);
    expect(on).toEqual([1, 3]);
    expect((await parameter(eq, '3 Frequency A')).display).toBe('960 Hz');
    expect((await parameter(eq, '3 Gain A')).display).toBe('2.00 dB');
    expect((await parameter(eq, '1 Filter Type A')).display).toBe('Low Cut 12');
    expect((await at.cmd('get_routing')).tracks[TOP_BASS].sends.map((s) => s.value)).toEqual([0.25, 0]);
    expect((await parameter({ track_index: TOP_BASS, device_index: 2 }, 'Bass Mono')).display).toBe('On');
  });

  it("switches the new EQ off like the model's, unless eq_on", async () => {
    const result = await recipe({ track_name: 'Pad Wide', like: 'Keys', group: 'Pads' });
    expect(result.done).toContain("EQ Eight at 1 with 1 band(s), switched off like the model's");
    expect((await at.cmd('get_tracks')).tracks[13].devices.map((d) => [d.name, d.active])).toEqual([['Operator', true], ['EQ Eight', false], ['Utility', true]]);
  });
});
