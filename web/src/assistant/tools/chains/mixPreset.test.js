import { describe, expect, it } from 'vitest';
import { fakeLiveSuite, rampProblem } from '../../../../tests/fakes/liveKit/index.js';
import { makeAutomateArrangement } from '../arrangement/automateArrangement.js';
import { defineTool } from '../framework/assistantTool.js';
import { makeMovement } from '../sound/movement.js';
import { makeMixPreset } from './mixPreset.js';
import { throwPoints } from './presetPasses.js';

const SUB = 5;
const MID_BASS = 6;
const PIANO = 9;
const LEAD_VOX = 11;

// Stands in for a core tool: keeps each call's input and answers it.
const standIn = (name, calls) => defineTool({ name, description: name, input_schema: { type: 'object', properties: {} }, run: async (input) => { calls.push(input); return { recorded: true }; } });

describe('mix_preset on the template set', () => {
  const at = fakeLiveSuite('template.json');
  const preset = (input, core = []) => makeMixPreset({ cmd: at.cmd, core }).run(input);
  const tracks = async () => (await at.cmd('get_tracks'));
  const parameter = async (address, name) => (await at.cmd('get_device_parameters', address)).parameters.find((p) => p.name === name);
  const journal = async () => (await at.live.op('journal')).journal.length;
  // Waits that play the fake Live on, so a recorded pass runs through.
  const playing = () => {
    let now = 0;
    return { now: () => now, sleep: async (ms) => { now += ms; await at.live.op('advance', { seconds: ms / 1000 }); } };
  };
  const recorded = async (track) => (await at.live.op('recorded', { track_index: track })).lanes;
  // The runs of a recorded lane above a level: [first time, last time, highest value].
  const runsAbove = (points, level) => points.reduce((runs, [time, value]) => {
    const open = runs.at(-1)?.open;
    if (value > level + 1e-6) {
      if (open) runs.at(-1).last = time; else runs.push({ first: time, last: time, top: value, open: true });
      runs.at(-1).top = Math.max(runs.at(-1).top, value);
    } else if (open) runs.at(-1).open = false;
    return runs;
  }, []).map(({ first, last, top }) => [first, last, top]);

  it('leaves a top layer alone when it is the only one named', async () => {
    const before = await journal();
    expect(await preset({ preset: 'bass_layers', top: 'Top Bass' })).toEqual({
      preset: 'bass_layers', key: 'Kick', done: ['Top Bass (top): left unducked, it carries the bite'],
      next: 'duck_check to hear each layer give way; the sub should duck the most.',
    });
    expect(await journal()).toBe(before);
  });

  it('sets a sidechained Compressor to the depth and adds no second ducker; ducks an unducked sub from the kick', async () => {
    const result = await preset({ preset: 'bass_layers', sub: 'Sub', mid: 'mid bass' });
    expect(result.done).toEqual(['Sub (sub): Compressor at 2, keyed from Kick, 100% wet', 'Mid Bass (mid): its Compressor set to 73% wet']);
    const { tracks: now } = await tracks();
    expect(now[MID_BASS].devices.map((d) => d.name)).toEqual(['Operator', 'Mix Rack', 'Compressor']);
    expect((await parameter({ track_index: MID_BASS, device_index: 2 }, 'Dry/Wet')).display).toBe('73 %');
    expect(now[SUB].devices.map((d) => d.name)).toEqual(['Operator', 'EQ Eight', 'Compressor', 'Utility']);
    const ducker = { track_index: SUB, device_index: 2 };
    expect((await at.cmd('device_sidechain', ducker)).input).toBe('Kick');
    expect((await parameter(ducker, 'S/C On')).display).toBe('On');
  });

  it('builds a harmonics return that ducks from the kick and is fed by the sends', async () => {
    const result = await preset({ preset: 'xbus', sends: ['Sub', 'Tuba'] });
    expect(result).toEqual({
      preset: 'xbus',
      done: ['return XBus (C): Saturator 12 dB drive, EQ Eight high-pass 48 dB/oct at 200 Hz', 'Compressor at 2, keyed from Kick, 100% wet',
        'closing Utility at 0 dB (blend on the return fader)', 'Sub sends -18 dB', 'no track called Tuba'],
      next: "try_move with the return's fader to hear it at matched loudness; keep it subtle (10-15%).",
    });
    const xbus = (await tracks()).returns[2];
    expect(xbus.devices.map((d) => d.name)).toEqual(['Saturator', 'EQ Eight', 'Compressor', 'Utility']);
    expect((await parameter({ return_index: 2, device_index: 0 }, 'Drive')).display).toBe('12.00 dB');
    expect((await parameter({ return_index: 2, device_index: 1 }, '1 Frequency A')).display).toBe('200 Hz');
    expect((await parameter({ return_index: 2, device_index: 1 }, '1 Filter Type A')).display).toBe('Low Cut 48');
    expect((await at.cmd('get_routing')).tracks[SUB].sends[2].value).toBeGreaterThan(0);
  });

  it('reports a reverb return that already ducks and adds nothing; ducks one that does not', async () => {
    const before = await journal();
    expect((await preset({ preset: 'reverb_duck', return_name: 'plate', from: 'Lead Vox' })).done).toEqual(['Plate already has Compressor: one ducker per return']);
    expect(await journal()).toBe(before);
    const result = await preset({ preset: 'reverb_duck', from: 'Lead Vox' });
    expect(result.done).toEqual(['Compressor at 2, keyed from Lead Vox, 100% wet']);
    expect(result.next).toBe('Aim for 4-5 dB of ducking while Lead Vox plays (duck_check with key Lead Vox); the tail should bloom in the gaps.');
    expect((await parameter({ return_index: 0, device_index: 2 }, 'Release')).display).toBe('250.0 ms');
  });

  it('refuses before any change', async () => {
    const before = await journal();
    for (const [input, message] of [
      [{ preset: 'loud' }, 'No preset loud'],
      [{ preset: 'bass_layers' }, 'Name the layers: sub, mid and/or top.'],
      [{ preset: 'bass_layers', sub: 'Sub', top: 'Tuba' }, 'No track called Tuba'],
      [{ preset: 'reverb_duck', return_name: 'Room' }, 'Name the reverb return with return_name.'],
      [{ preset: 'reverb_duck' }, 'Name the dry part it ducks from with from.'],
      [{ preset: 'throws', send: 'Reverb' }, 'Name the track with track_name.'],
      [{ preset: 'throws', track_name: 'Lead Vox' }, 'Name the return to throw into with send (Reverb, Plate, XBus).'],
      [{ preset: 'throws', track_name: 'Lead Vox', send: 'Reverb' }, 'automate_arrangement is not available here'],
      [{ preset: 'build', track_name: 'Lead Vox', from_bar: 9 }, 'Give from_bar and to_bar for the build.'],
      [{ preset: 'build', track_name: 'Lead Vox', from_bar: 9, to_bar: 16 }, 'movement is not available here'],
    ]) await expect(preset(input)).rejects.toThrow(message);
    const throws = { preset: 'throws', track_name: 'Lead Vox', send: 'Reverb', from_bar: 3, to_bar: 5 };
    await expect(preset(throws, [standIn('automate_arrangement', [])])).rejects.toThrow('No phrase ends between bars 3 and 5 every 8 bars.');
    expect(await journal()).toBe(before);
  });

  it('throws into a send four times over bars 1-32 and sets the send back', async () => {
    const calls = [];
    const result = await preset({ preset: 'throws', track_name: 'Lead Vox', send: 'Reverb', every_bars: 8 }, [standIn('automate_arrangement', calls)]);
    expect(result).toMatchObject({ preset: 'throws', track: 'Lead Vox', send: 'Reverb', thrown_at_end_of_bars: [8, 16, 24, 32], level_db: -8, pass: { recorded: true } });
    const [lane] = calls;
    expect(lane).toMatchObject({ track_index: LEAD_VOX, track_name: 'Lead Vox', mixer: true, parameter: 'Send A', start: 0, end: 128 });
    expect(lane.points).toHaveLength(17);
    expect(lane.points.slice(0, 5).map((p) => p.time)).toEqual([0, 30.98, 31, 31.98, 32]);
    expect(lane.points[2].value).toBeGreaterThan(0);
    expect((await at.cmd('get_routing')).tracks[LEAD_VOX].sends[0].value).toBe(0);
  });

  it('records four throws over bars 1-32 through the real automate_arrangement, the send back after each', async () => {
    const send = { track_index: LEAD_VOX, send_index: 0 };
    const thrownLevel = (await at.cmd('set_send', { ...send, db: -8 })).value;
    await at.cmd('set_send', { ...send, value: 0 });
    const core = [makeAutomateArrangement({ cmd: at.cmd, clock: playing() })];
    const result = await preset({ preset: 'throws', track_name: 'Lead Vox', send: 'Reverb', every_bars: 8 }, core);
    expect(result).toMatchObject({ preset: 'throws', track: 'Lead Vox', send: 'Reverb', thrown_at_end_of_bars: [8, 16, 24, 32], level_db: -8 });
    expect(result.pass).toMatchObject({ state: 'done', ended: 'done', start: 0, end: 128 });
    expect(result.pass.warning).toBeUndefined();
    const lanes = await recorded(LEAD_VOX);
    expect(lanes.map((l) => [l.device, l.parameter])).toEqual([['Mixer', 'A-Send']]);
    const [{ points }] = lanes;
    expect(points.every(([time]) => time >= 0 && time <= 128)).toBe(true);
    // each throw goes up on the phrase's last beat and comes back on its end,
    // within a tick (0.04 beats at 124 BPM)
    const throws = runsAbove(points, 0);
    expect(throws).toHaveLength(4);
    throws.forEach(([up, last, top], phrase) => {
      const end = 32 * (phrase + 1);
      expect(up).toBeGreaterThan(end - 1 - 0.05);
      expect(up).toBeLessThan(end - 1 + 0.05);
      expect(last).toBeLessThan(end);
      expect(top).toBeCloseTo(thrownLevel, 5);
    });
    // the last throw comes back inside the range too: the lane holds the
    // send's own level after bar 32, and so does the send
    expect(points.at(-1)[1]).toBe(0);
    expect(points.at(-1)[0]).toBeGreaterThan(128 - 0.1);
    expect((await at.cmd('get_routing')).tracks[LEAD_VOX].sends[0].value).toBe(0);
  });

  it('runs movement\'s build over the beats of its bars, recorded in one pass', async () => {
    const core = [makeMovement({ cmd: at.cmd, clock: playing() })];
    const { preset: name, result } = await preset({ preset: 'build', track_name: 'piano', from_bar: 9, to_bar: 16 }, core);
    expect(name).toBe('build');
    expect(result).toMatchObject({ track: 'Piano', recipe: 'build', where: 'arrangement, beats 32-64' });
    expect(result.pass.finished).toMatchObject({ state: 'done', start: 32, end: 64 });
    const started = at.sent.filter((s) => s.type === 'start_automation_pass').at(-1).params;
    expect(started).toMatchObject({ track_index: PIANO, start: 32, end: 64 });
    // what the fake recorded: the cutoff's swing grows over the build and
    // the resonance rises to its lane's end, all within beats 32-64
    const lanes = await recorded(PIANO);
    expect(lanes.map((l) => [l.device, l.parameter])).toEqual([['Operator', 'Filter Freq'], ['Auto Filter', 'Resonance']]);
    expect(lanes.every((l) => l.points.every(([time]) => time >= 32 && time <= 64))).toBe(true);
    const [cutoff] = lanes;
    const around = result.lanes[0].around;
    const swing = (from, to) => Math.max(...cutoff.points.filter(([t]) => t >= from && t < to).map(([, v]) => Math.abs(v - around)));
    expect(swing(56, 64)).toBeGreaterThan(2 * swing(32, 40));
    const to = started.lanes[1].points.at(-1).value;
    expect(await rampProblem(at.live, { track: 'Piano', parameter: 'Resonance', start: 32, end: 64, to, slack: 1e-6 })).toBe('');
  });
});

describe('throw points', () => {
  it('keeps to the range, each throw a step up a beat before the phrase end and back on it', () => {
    const { ends, points } = throwPoints({ fromBar: 5, toBar: 12, every: 4, bpb: 3, beats: 1, current: 0.2, thrown: 0.6 });
    expect(ends).toEqual([8, 12]);
    expect(points).toEqual([
      { time: 12, value: 0.2 },
      { time: 22.98, value: 0.2 }, { time: 23, value: 0.6 }, { time: 23.98, value: 0.6 }, { time: 24, value: 0.2 },
      { time: 34.98, value: 0.2 }, { time: 35, value: 0.6 }, { time: 35.98, value: 0.6 }, { time: 36, value: 0.2 },
    ]);
  });
});
